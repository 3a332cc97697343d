#include "datafiles/daily_job.h"

#include <chrono>
#include <map>
#include <thread>
#include "datafiles/concatenation.h"
#include "datafiles/daily_naming.h"
#include "datafiles/data_file_access.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "ConcatFile --> TConcatFile::Execute";
constexpr int kSharingViolation = 32;

bool flushFile(Files& files, const std::string& name) {
    ScopedFile f(files, kRoutine, name, "rb");
    return f.ok() && files.Flush_File(f.get());
}
} // namespace

DailyJobOutcome runDailyJob(Files& files, const std::string& hourly, bool deleteHourly,
                            std::vector<JoinedHourlyFile>* deferred) {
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
    bool onDisk = true;
    if (files.File_Exists(kRoutine, *daily)) {
        // An earlier run may have joined it and stopped before deleting it.
        concat.setFlushAppends(!deleteHourly || !deferred);
        if (!concat.joinUnlessJoined(*daily, hourly)) return DailyJobOutcome::Failed;
        outcome = concat.lastFoundJoined() ? DailyJobOutcome::AlreadyJoined : DailyJobOutcome::Merged;
        onDisk = concat.lastMergeOnDisk();
    } else {
        // Copied beside the daily name and moved onto it (the move flushes first), so
        // that a stopped copy never leaves a partial daily file behind.
        const std::string temporary = *daily + ".TMP";
        if (!files.Copy_File(hourly, temporary, kRoutine, false) || !files.Move_File(temporary, *daily, kRoutine, false)) {
            files.Delete_File(kRoutine, temporary);
            return DailyJobOutcome::Failed;
        }
        outcome = DailyJobOutcome::Created;
    }
    if (!deleteHourly) return outcome;
    if (!onDisk && deferred) {
        deferred->push_back({*daily, hourly});
        return outcome;
    }
    if (onDisk || flushFile(files, *daily)) files.Delete_File(kRoutine, hourly);
    return outcome;
}

void deleteJoinedHourlyFiles(Files& files, const std::vector<JoinedHourlyFile>& joined) {
    std::map<std::string, bool> flushed;
    for (const auto& j : joined) {
        auto it = flushed.find(j.daily);
        if (it == flushed.end()) it = flushed.emplace(j.daily, flushFile(files, j.daily)).first;
        if (it->second) files.Delete_File(kRoutine, j.hourly);
    }
}

} // namespace kalto
