// TFileArchiving: moves finished data files into the dated archive tree, has them
// joined into daily files and the daily files converted.
#include <algorithm>
#include <chrono>
#include <thread>
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/daily_naming.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {

using namespace std::chrono_literals;
constexpr const char* kRoutine = "BackThreads --> TFileArchiving::Execute";
// Two days in seconds, 2 × 86400.
constexpr int32_t kTwoDays = 172800;

// Only these measurement types are handed to the join job; ".ASC" and ".NC" exports are handled
// before this test.
bool isDataFileName(const std::string& name) {
    for (const char* ext : {".BRT", ".HKD", ".LIW", ".IWV", ".TRK"})
        if (endsWith(name, ext)) return true;
    return false;
}

} // namespace

// Runs one archive pass: controls disabled, a time cutoff chosen, each older archive-named file
// moved into its dated directory and submitted for joining, all workers awaited, then the
// remembered daily files converted, and finally the controls restored and the run marked ended.
void TBackThreads::archiveRun() {
    ui([](BackgroundUi& u) { u.archiveControlsEnabled(false); });
    const DataFileSettings s = settings();
    if (s.archiveEnabled) {
        int32_t cutoff = clock_.nowTimestamp();
        if (!manualStart_) {
            // After-midnight rounds the cutoff down to the start of the current day, e.g. 100000
            // becomes 86400; the double modulo keeps the remainder in 0..86399 for negative values
            // too. A manual start ignores the delay.
            if (s.archiveDelay == kDelayAfterMidnight) cutoff -= ((cutoff % 86400) + 86400) % 86400;
            else if (s.archiveDelay == kDelayTwoDays) cutoff -= kTwoDays;
        }
        const std::string state = s.autoConcat ? "Archiving & Concat." : "Archiving";
        std::vector<std::string> dailyNames;
        bool attentionShown = false;
        for (const auto& name : listFiles(s.dataDirectory)) {
            if (terminate_) break;
            const auto parsed = parseArchiveName(name);
            // Names that parseArchiveName rejects, and files from the cutoff onwards, stay in the
            // data directory.
            if (!parsed || parsed->fileTime >= cutoff) continue;
            // The attention window opens once, and only when at least one file is archived.
            if (!attentionShown) {
                attentionShown = true;
                ui([](BackgroundUi& u) { u.attentionShow("Archiving Data Files:", "Terminate Archiving"); });
            }
            ui([&](BackgroundUi& u) {
                u.attentionSecondLine(name);
                u.messagePanel("Message: " + state + " -> " + name);
            });
            const std::string dir = archiveDirectory(s.dataDirectory, *parsed, s.archiveDaily);
            createDirectories(dir);
            const std::string archived = dir + name;
            // A move within the data directory's file system is one rename, flushed first;
            // the source is gone only once its copy is complete.
            if (!files_.Move_File(s.dataDirectory + name, archived, kRoutine, false)) continue;
            if (!s.autoConcat) continue;
            // Hourly ASCII and netCDF exports are never joined; they are only deleted once
            // archived, when deleteHourFiles is set.
            if (endsWith(name, ".ASC") || endsWith(name, ".NC")) {
                if (s.deleteHourFiles) files_.Delete_File(kRoutine, archived);
                continue;
            }
            if (!isDataFileName(name)) continue;
            if (s.autoAscii || s.autoNetCdf) {
                // Daily names are kept relative to the data directory, cut to 100 characters,
                // without duplicates and at most kRememberedDailyNames of them; they are converted
                // after all joins end.
                if (const auto daily = dailyFileName(archived)) {
                    std::string relative = daily->substr(s.dataDirectory.size());
                    if (relative.size() > 100) relative.resize(100);
                    if (dailyNames.size() < kRememberedDailyNames &&
                        std::find(dailyNames.begin(), dailyNames.end(), relative) == dailyNames.end())
                        dailyNames.push_back(relative);
                }
            }
            for (;;) {
                // The job-end counter is read before submitting, so a job ending between the
                // refusal and the wait still wakes the wait; any refusal is retried until accepted
                // or stopping.
                const uint64_t seen = jobEnds();
                if (Submit_Job(1, archived, kJobConcatArchive) == kSubmitAccepted || stopping()) break;
                waitForJobEnd(seen, 50ms);
            }
        }
        {
            std::unique_lock lock(mutex_);
            // Waits for every worker to go idle, so the daily files are complete before they are
            // converted.
            waitIdleLocked(lock);
        }
        if (s.autoConcat) {
            std::vector<std::string> paths;
            for (const auto& d : dailyNames) paths.push_back(s.dataDirectory + d);
            auto show = [&](int, const std::string& path) {
                const std::string name = fileNamePart(path);
                ui([&](BackgroundUi& u) {
                    u.attentionSecondLine(name);
                    u.messagePanel("Message: Convert -> " + name);
                });
            };
            if (s.autoAscii && !paths.empty()) {
                ui([](BackgroundUi& u) { u.attentionShow("Converting Data Files (ASCII/BUFR):", "Terminate Archiving"); });
                convertList(paths, kJobAsciiArchive, false, show);
            }
            if (s.autoNetCdf && !paths.empty()) {
                ui([](BackgroundUi& u) { u.attentionShow("Converting Data Files (netCDF):", "Terminate Archiving"); });
                convertList(paths, kJobNetCdf, false, show);
            }
        }
        ui([](BackgroundUi& u) { u.attentionClose(); });
    }
    // Cleared so the next automatic run applies the archive delay again.
    manualStart_ = false;
    ui([](BackgroundUi& u) {
        u.archiveControlsEnabled(true);
        u.messagePanel("Message: ");
    });
    archiveRunning_ = false;
    runEnded();
}

// Hands each name to a worker as a job of the given kind, counting accepted names through done;
// names refused as already pending are kept for a later round, and any other refusal ends the
// call. With skipConverted, a name whose ".ASC" file exists counts as done without a job.
void TBackThreads::convertList(std::vector<std::string> names, uint8_t kind, bool skipConverted,
                               const std::function<void(int, const std::string&)>& done) {
    int count = 0;
    while (!names.empty() && !terminate_) {
        std::vector<std::string> keep;
        for (size_t i = 0; i < names.size(); ++i) {
            if (terminate_) return;
            const std::string& name = names[i];
            if (skipConverted && files_.File_Exists("BackThreads --> TConvASCIIList::Execute", name + ".ASC")) {
                done(++count, name);
                continue;
            }
            int refusal;
            for (;;) {
                const uint64_t seen = jobEnds();
                refusal = Submit_Job(1, name, kind);
                // Only a lack of a free worker is retried here; other refusals are judged below.
                if (refusal != kNoFreeWorker || terminate_ || stopping()) break;
                waitForJobEnd(seen, 50ms);
            }
            if (refusal == kSubmitAccepted) {
                done(++count, name);
            } else if (refusal & kAlreadyPending) {
                keep.push_back(name);
            } else {
                return; // stopped while waiting for a worker
            }
        }
        // Names still pending from an earlier hand-over get another pass once a job
        // has ended.
        if (!keep.empty()) waitForJobEnd(jobEnds(), 50ms);
        names = std::move(keep);
    }
}

} // namespace kalto
