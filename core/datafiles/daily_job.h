#pragma once
// One hourly file joined into its daily file (a job of the background pool).
#include <atomic>
#include <string>
#include "fileio/files.h"

namespace kalto {

enum class DailyJobOutcome {
    NotJoined,      // the name gives no daily file
    DailyBusy,      // the daily file stayed held by another process
    Inconsistent,   // the hourly file is inconsistent; it stays where it is
    Failed,         // copy or merge failed (logged); the hourly file stays
    Created,        // the daily file did not exist and is now the hourly file's copy
    Merged,
    AlreadyJoined,  // an earlier run merged it and was stopped before deleting it
};

// Joins `hourly` into its daily file and, when `deleteHourly` is set and the join
// succeeded (and is on the disk), deletes the hourly file.
DailyJobOutcome runDailyJob(Files& files, const std::string& hourly, bool deleteHourly);

} // namespace kalto
