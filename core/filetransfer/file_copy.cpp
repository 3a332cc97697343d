/*
 * Runs a CopyPlan file by file over LanFileLink, either on a thread started by start or directly
 * through run, and reports progress and a summary. run counts refused names as failures. It
 * reports progress before each file and, through the link's chunk observer, after each chunk, and
 * measures bytes relative to the link's running total. summaryMessage turns the result into the
 * operator text.
 */
#include "filetransfer/file_copy.h"
#include <mutex>
#include <pthread.h>
#include "common/cformat.h"

namespace kalto::filetransfer {

std::string summaryMessage(const CopySummary& s) {
    // Interruption is checked first, so a cancelled copy with failures still reads as interrupted.
    // For 3 copied and 1 failed, the text gives both counts, then the first problem, or " " when
    // there is none.
    if (s.interrupted) return "File transfer interrupted by user!| |Termination";
    if (s.failed > 0) {
        const std::string first = s.problems.empty() ? std::string(" ") : s.problems.front();
        return cformat("File transfer incomplete: %d file(s) copied, %d failed!|", s.copied, s.failed) + first +
               "|Finished";
    }
    if (s.copied == 0) return "No files copied!| |Finished";
    return "File transfer completed!| |Finished";
}

TFileCopy::~TFileCopy() {
    // Cancelling first makes the thread stop before its next file, and join then waits for it.
    cancel();
    join();
}

void TFileCopy::join() {
    if (thread_.joinable()) thread_.join();
}

bool TFileCopy::start(std::function<CopyPlan()> plan, ProgressSink progress, FinishedSink finished) {
    // The exchange both tests and claims the running flag, so two calls cannot both pass. join
    // then reaps the previous thread, which may still be inside its finished callback.
    if (running_.exchange(true)) return false;
    join();
    thread_ = std::thread([this, plan = std::move(plan), progress = std::move(progress),
                           finished = std::move(finished)] {
        // Linux limits thread names to 15 characters, hence the cut name.
        pthread_setname_np(pthread_self(), "File_Copy_Threa");
        const CopySummary summary = run(plan(), progress);
        // The flag is cleared before finished runs, so the callback already sees no copy running.
        running_ = false;
        if (finished) finished(summary);
    });
    return true;
}

CopySummary TFileCopy::run(const CopyPlan& plan, const ProgressSink& progress) {
    CopySummary summary;
    summary.failed = static_cast<int>(plan.refused.size());
    summary.problems = plan.refused;
    std::mutex nowMutex; // `now` is read on the LAN thread after each chunk
    CopyProgress now;
    now.fileCount = static_cast<int>(plan.items.size());
    const int64_t bytesAtStart = link_.bytes();
    // A cancel made before run starts is discarded here. The exchange(false) in the loop both
    // reads and clears the flag.
    cancel_ = false;
    if (progress) {
        // The observer runs on the LAN thread, so it copies `now` under the lock and then adds the
        // bytes moved since the start.
        link_.setChunkObserver([&] {
            CopyProgress p;
            {
                std::lock_guard lock(nowMutex);
                p = now;
            }
            p.bytes = link_.bytes() - bytesAtStart;
            progress(p);
        });
    }
    for (const CopyItem& item : plan.items) {
        if (cancel_.exchange(false)) {
            summary.interrupted = true;
            break;
        }
        CopyProgress shown;
        {
            std::lock_guard lock(nowMutex);
            ++now.fileNumber;
            now.hostPath = item.hostPath.string();
            now.remoteName = item.remoteName;
            now.bytes = link_.bytes() - bytesAtStart;
            shown = now;
        }
        if (progress) progress(shown);
        const std::string problem = plan.direction == CopyDirection::ToRadiometer
                                        ? link_.sendFile(shown.hostPath, item.remoteName)
                                        : link_.fetchFile(item.remoteName, item.hostPath);
        if (problem.empty()) {
            ++summary.copied;
            std::lock_guard lock(nowMutex);
            ++now.copied;
        } else {
            ++summary.failed;
            summary.problems.push_back(problem);
        }
    }
    // The observer is removed before run returns, because it refers to locals of this call.
    link_.setChunkObserver(nullptr);
    summary.bytes = link_.bytes() - bytesAtStart;
    now.bytes = summary.bytes;
    if (progress) progress(now);
    return summary;
}

} // namespace kalto::filetransfer
