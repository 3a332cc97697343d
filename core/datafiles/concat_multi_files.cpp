/*
 * Runs the concatenation dialog's daily run on its own thread. start() launches run(), which walks
 * the tree. For each directory it lists each kind's files in kKindOrder and submits each one as a
 * kJobConcatDialog job, renaming host-time-stamped names first. terminate_ is checked before each
 * kind and each file, and running_ clears only after the finishing notice.
 */
#include "datafiles/concat_multi_files.h"

#include <chrono>
#include <pthread.h>
#include "datafiles/daily_naming.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "ConcatFile --> TConcatMultiFiles::Check_File_For_Inconsistent_Name";
constexpr const char* kKindOrder[] = {"LIW", "IWV", "HKD", "BRT", "TRK"};
} // namespace

TConcatMultiFiles::TConcatMultiFiles(TBackThreads& pool, Files& files) : pool_(pool), files_(files) {}

TConcatMultiFiles::~TConcatMultiFiles() {
    terminate_ = true;
    wait();
}

bool TConcatMultiFiles::start(const std::string& directory, bool includeSubDirectories, BackgroundUi* ui) {
    std::lock_guard lock(threadMutex_);
    if (running_) return false;
    // A finished earlier run still holds its thread, which must be joined before thread_ is
    // reassigned.
    if (thread_.joinable()) thread_.join();
    running_ = true;
    terminate_ = false;
    ui_ = ui;
    thread_ = std::thread([this, directory, includeSubDirectories] {
        pthread_setname_np(pthread_self(), "ConcatMultiFile");
        run(directory, includeSubDirectories);
    });
    return true;
}

void TConcatMultiFiles::wait() {
    std::lock_guard lock(threadMutex_);
    if (thread_.joinable()) thread_.join();
}

void TConcatMultiFiles::run(const std::string& directory, bool includeSubDirectories) {
    walkDirectoryTree(directory, includeSubDirectories, [this](const std::string& d) { return processDirectory(d); });
    if (ui_) ui_->concatFinished();
    running_ = false;
}

bool TConcatMultiFiles::processDirectory(const std::string& directory) {
    for (const char* kind : kKindOrder) {
        if (terminate_) return false;
        if (ui_) ui_->concatKind(kind);
        std::vector<std::string> list;
        for (const auto& name : listFilesWithExtension(directory, kind)) {
            // At most kMaxNames files per kind and directory; the rest of that listing is not
            // submitted.
            if (list.size() >= kMaxNames) break;
            list.push_back(directory + name);
        }
        Concat(list);
    }
    return !terminate_;
}

void TConcatMultiFiles::Concat(const std::vector<std::string>& list) {
    const int total = int(list.size());
    int position = 0;
    for (const auto& original : list) {
        if (terminate_) return;
        const std::string name = Check_File_For_Inconsistent_Name(original);
        for (;;) {
            // Read before submitting, so a job that ends between the refusal and the wait still
            // makes the wait return at once rather than after 50 ms.
            const uint64_t seen = pool_.jobEnds();
            if (pool_.Submit_Job(1, name, kJobConcatDialog) == kSubmitAccepted) break;
            if (pool_.shuttingDown()) return;
            pool_.waitForJobEnd(seen, std::chrono::milliseconds(50));
        }
        if (ui_) ui_->concatProgress(++position, total);
    }
}

std::string TConcatMultiFiles::Check_File_For_Inconsistent_Name(const std::string& name) {
    const auto renamed = inconsistentNameReplacement(name);
    if (!renamed) return name;
    // A failed move keeps the old name, so the job is still submitted under it.
    return files_.Move_File(name, *renamed, kRoutine, false) ? *renamed : name;
}

} // namespace kalto
