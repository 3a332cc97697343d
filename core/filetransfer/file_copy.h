#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "filetransfer/copy_plan.h"
#include "filetransfer/lan_file_link.h"

namespace kalto::filetransfer {

// Where a running copy stands, for the from/to panels and the progress fields.
struct CopyProgress {
    int fileNumber = 0; // 1-based number of the file in progress
    int fileCount = 0;
    int copied = 0;
    int64_t bytes = 0;  // file data moved by this copy so far
    std::string hostPath;
    std::string remoteName;
};

// How a copy ended.
struct CopySummary {
    int copied = 0;
    int failed = 0; // files tried or refused and not copied
    bool interrupted = false;
    int64_t bytes = 0;
    std::vector<std::string> problems; // one line per file not copied
};

// The operator message of a finished copy: completed, interrupted, nothing copied, or
// how many files were copied and how many failed.
std::string summaryMessage(const CopySummary& summary);

// The copy thread ("File_Copy_Thread"): one run per operation, file after file over the
// LAN file link, checking the cancel flag between files. `progress` runs on the copy
// thread before each file and after each chunk, `finished` once at the end; both must
// hand their work on (to the user-interface thread) rather than touch a window.
class TFileCopy {
public:
    using ProgressSink = std::function<void(const CopyProgress&)>;
    using FinishedSink = std::function<void(const CopySummary&)>;

    explicit TFileCopy(LanFileLink& link) : link_(link) {}
    ~TFileCopy();
    TFileCopy(const TFileCopy&) = delete;
    TFileCopy& operator=(const TFileCopy&) = delete;

    // Starts the thread, which first makes its plan (a radiometer listing may be asked
    // for there); false while a copy is running.
    bool start(std::function<CopyPlan()> plan, ProgressSink progress, FinishedSink finished);
    // Runs the copy on the calling thread (kalto-tool).
    CopySummary run(const CopyPlan& plan, const ProgressSink& progress);
    bool running() const { return running_; }
    // CTRL+C: the copy stops before its next file.
    void cancel() { cancel_ = true; }
    // Waits for a started copy to end.
    void join();

private:
    LanFileLink& link_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> cancel_{false};
};

} // namespace kalto::filetransfer
