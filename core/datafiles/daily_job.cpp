#include "datafiles/daily_job.h"

#include <chrono>
#include <thread>
#include "datafiles/concatenation.h"
#include "datafiles/daily_naming.h"
#include "datafiles/data_file_access.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "ConcatFile --> TConcatFile::Execute";
constexpr int kSharingViolation = 32;
}

DailyJobOutcome runDailyJob(Files& files, const std::string& hourly, bool deleteHourly) {
    const auto daily = dailyFileName(hourly);
    if (!daily) return DailyJobOutcome::NotJoined;
    int checks = 0;
    while (files.Check_File_Access(*daily) == kSharingViolation) {
        if (++checks > 50) return DailyJobOutcome::DailyBusy;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    FileConcatenation concat(files);
    if (!concat.check_file_for_consistency(hourly)) return DailyJobOutcome::Inconsistent;

    DailyJobOutcome outcome;
    if (files.File_Exists(kRoutine, *daily)) {
        if (concat.alreadyJoined(*daily, hourly)) {
            // The earlier run may have stopped before its data reached the disk.
            ScopedFile joined(files, kRoutine, *daily, "rb");
            if (!joined.ok() || !files.Flush_File(joined.get())) return DailyJobOutcome::Failed;
            outcome = DailyJobOutcome::AlreadyJoined;
        }
        else if (concat.concat_two_files(*daily, hourly)) outcome = DailyJobOutcome::Merged;
        else return DailyJobOutcome::Failed;
    } else {
        // Copied beside the daily name and moved onto it, so that a stopped copy never
        // leaves a partial daily file behind.
        const std::string temporary = *daily + ".TMP";
        if (!files.Copy_File(hourly, temporary, kRoutine, false)) {
            files.Delete_File(kRoutine, temporary);
            return DailyJobOutcome::Failed;
        }
        if (!files.Move_File(temporary, *daily, kRoutine, false)) {
            files.Delete_File(kRoutine, temporary);
            return DailyJobOutcome::Failed;
        }
        outcome = DailyJobOutcome::Created;
    }
    if (deleteHourly) files.Delete_File(kRoutine, hourly);
    return outcome;
}

} // namespace kalto
