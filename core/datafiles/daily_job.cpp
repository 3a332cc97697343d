#include "datafiles/daily_job.h"

#include <chrono>
#include <map>
#include <thread>
#include "datafiles/concatenation.h"
#include "datafiles/daily_naming.h"
#include "datafiles/data_file_access.h"
#include "fileio/error_codes.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "ConcatFile --> TConcatFile::Execute";

bool flushFile(Files& files, const std::string& name) {
    ScopedFile f(files, kRoutine, name, "rb");
    return f.ok() && files.Flush_File(f.get());
}

// The daily file made from its first hourly file; never a partial daily file, even when
// stopped half-way.
bool createDailyFile(Files& files, const std::string& hourly, const std::string& daily, bool deleteHourly) {
    // Copying and then deleting the hourly file comes to renaming it: one move, flushed
    // like every move.
    if (deleteHourly) return files.Move_File(hourly, daily, kRoutine, false);
    // Copied beside the daily name and moved onto it (the move flushes first).
    const std::string temporary = daily + ".TMP";
    if (files.Copy_File(hourly, temporary, kRoutine, false) && files.Move_File(temporary, daily, kRoutine, false))
        return true;
    files.Delete_File(kRoutine, temporary);
    return false;
}
} // namespace

DailyJobOutcome runDailyJob(Files& files, const std::string& hourly, bool deleteHourly,
                            std::vector<JoinedHourlyFile>* deferred) {
    const auto daily = dailyFileName(hourly);
    if (!daily) return DailyJobOutcome::NotJoined;
    // The access check also tells whether the daily file exists; anything but its
    // absence counts as existing, so that the merge reports what is wrong with it.
    int access;
    int checks = 0;
    while ((access = files.Check_File_Access(*daily)) == kErrSharingViolation) {
        if (++checks > 50) return DailyJobOutcome::DailyBusy;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const bool dailyExists = access != kErrFileNotFound && access != kErrPathNotFound;

    FileConcatenation concat(files);
    if (!concat.openConsistentSource(hourly)) return DailyJobOutcome::Inconsistent;
    if (!dailyExists) {
        concat.closeSource();
        return createDailyFile(files, hourly, *daily, deleteHourly) ? DailyJobOutcome::Created : DailyJobOutcome::Failed;
    }

    // An earlier run may have joined it and stopped before deleting it.
    concat.setFlushAppends(!deleteHourly || !deferred);
    if (!concat.joinSourceUnlessJoined(*daily)) return DailyJobOutcome::Failed;
    const DailyJobOutcome outcome = concat.lastFoundJoined() ? DailyJobOutcome::AlreadyJoined : DailyJobOutcome::Merged;
    if (!deleteHourly) return outcome;
    const bool onDisk = concat.lastMergeOnDisk();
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
