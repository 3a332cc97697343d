// TConvASCIIList (the pool's file list as ASCII conversion jobs) and TBrowseDir (a
// directory tree converted one directory listing after another).
#include <chrono>
#include "datafiles/back_threads.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {
// Both messages are shown by listConversionRun only when no directory walk runs; during a walk
// walkRun shows one of them once, after the last directory.
constexpr const char* kTerminated = "File conversion terminated by user.| |Terminate Conversion";
constexpr const char* kAllConverted = "All selected files converted to ASCII format.| |Type Conversion";
} // namespace

void TBackThreads::listConversionRun() {
    std::vector<std::string> list;
    {
        std::lock_guard lock(mutex_);
        // The list is copied under the mutex so it can be replaced by setFileList while this copy
        // is converted.
        list = fileList_;
    }
    if (!list.empty()) {
        const int total = int(list.size());
        ui([&](BackgroundUi& u) {
            u.progressShow("Converting to ASCII...", "Terminate ASCII Conversion", total);
            u.progressPosition(0);
        });
        convertList(list, kJobAsciiList, true, [&](int done, const std::string&) {
            ui([&](BackgroundUi& u) { u.progressPosition(done); });
        });
        // In a walk each directory is one list run, so closing the progress and the final message
        // are left to walkRun.
        if (!walkRunning_) {
            const bool terminated = terminate_;
            ui([&](BackgroundUi& u) {
                u.progressClose();
                u.operatorMessage(terminated ? kTerminated : kAllConverted);
            });
        }
    }
    listRunning_ = false;
    runEnded();
    {
        std::lock_guard lock(mutex_);
        // Opening the gate comes last, after the run flags are cleared, so a waiter in
        // convertDirectory or walkRun sees this run fully ended.
        listGateOpen_ = true;
    }
    gateChanged_.notify_all();
}

void TBackThreads::waitListGate() {
    std::unique_lock lock(mutex_);
    gateChanged_.wait(lock, [&] { return listGateOpen_; });
}

bool TBackThreads::convertDirectory(const std::string& directory) {
    if (terminate_) return false;
    // Waits until the previous directory's list run has ended before its file list is replaced.
    waitListGate();
    std::vector<std::string> names;
    // The directory text is prefixed as it stands, so it must already end with a path separator.
    for (const auto& name : listFiles(directory)) names.push_back(directory + name);
    setFileList(std::move(names));
    Start_List_Conversion();
    return true;
}

void TBackThreads::walkRun(const std::string& directory, bool includeSubDirectories) {
    walkDirectoryTree(directory, includeSubDirectories, [this](const std::string& d) { return convertDirectory(d); });
    // The last directory's conversion ends before the final message.
    waitListGate();
    // Read once so the message matches the state after the last directory ended.
    const bool terminated = terminate_;
    ui([&](BackgroundUi& u) {
        u.progressClose();
        u.operatorMessage(terminated ? kTerminated : kAllConverted);
    });
    walkRunning_ = false;
    runEnded();
}

} // namespace kalto
