#pragma once
// One hourly file joined into its daily file (a job of the background pool).
#include <string>
#include <vector>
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

// An hourly file whose records are in its daily file, to be deleted once the daily
// file has been flushed to the disk.
struct JoinedHourlyFile {
    std::string daily;
    std::string hourly;
};

// Joins `hourly` into its daily file. With `deleteHourly` the hourly file is deleted
// once the join is on the disk: at once when `deferred` is nullptr (the daily file is
// flushed here), otherwise it is added to `deferred` for deleteJoinedHourlyFiles, so
// that many joins into one daily file share one flush. Until then the hourly file
// stays; a run stopped in between finds it already joined and only deletes it.
DailyJobOutcome runDailyJob(Files& files, const std::string& hourly, bool deleteHourly,
                            std::vector<JoinedHourlyFile>* deferred = nullptr);

// Flushes each daily file once and deletes the hourly files joined into it; an hourly
// file whose daily file cannot be flushed stays.
void deleteJoinedHourlyFiles(Files& files, const std::vector<JoinedHourlyFile>& joined);

} // namespace kalto
