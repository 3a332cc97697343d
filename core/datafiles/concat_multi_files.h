#pragma once
// TConcatMultiFiles ("ConcatMultiFilesThread"): the concatenation dialog's daily run.
// Lists the data files of a directory (optionally of its whole tree) kind by kind and
// submits one daily job per file to the pool; the jobs finish in the pool afterwards.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "datafiles/back_threads.h"
#include "datafiles/background_ui.h"
#include "fileio/files.h"

namespace kalto {

class TConcatMultiFiles {
public:
    static constexpr size_t kMaxNames = 10000;

    TConcatMultiFiles(TBackThreads& pool, Files& files);
    ~TConcatMultiFiles(); // waits for the run
    TConcatMultiFiles(const TConcatMultiFiles&) = delete;
    TConcatMultiFiles& operator=(const TConcatMultiFiles&) = delete;

    // False when a run is already active. `ui` may be nullptr.
    bool start(const std::string& directory, bool includeSubDirectories, BackgroundUi* ui);
    void terminate() { terminate_ = true; }
    bool running() const { return running_; }
    void wait();

    // Submits a daily job for every listed file (repeating refused submissions).
    void Concat(const std::vector<std::string>& files);
    // Renames a host-time-stamped file (…_YYMMDD_HHMMSS.EXT) with "-" for "_" and
    // returns the name to use further.
    std::string Check_File_For_Inconsistent_Name(const std::string& name);

private:
    void run(const std::string& directory, bool includeSubDirectories);
    // The kinds of one directory of the run; false once the run is to stop.
    bool processDirectory(const std::string& directory);

    TBackThreads& pool_;
    Files& files_;
    BackgroundUi* ui_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<bool> terminate_{false};
    std::mutex threadMutex_;
    std::thread thread_;
};

} // namespace kalto
