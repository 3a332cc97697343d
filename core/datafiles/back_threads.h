#pragma once
// TBackThreads: the process-wide pool of background workers (16 that join hourly files
// into daily files, 16 that convert files), and the runs that feed it: archiving
// (TFileArchiving), list conversion (TConvASCIIList) and the directory walk (TBrowseDir).
// Workers are created on the first use of their slot and live until shutdown(), which
// lets every running job finish.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <functional>
#include <vector>
#include "datafiles/background_ui.h"
#include "datafiles/daily_job.h"
#include "datafiles/data_file_settings.h"
#include "fileio/files.h"

namespace kalto {

class Clock;

enum JobKind : uint8_t {
    kJobAsciiArchive = 1,    // conversion, from archiving: ASCII only while automatic ASCII is on
    kJobAsciiList = 2,       // conversion, from the list conversion: always ASCII
    kJobNetCdf = 4,          // conversion: the pool's netCDF writer (nothing without one); one at a time
    kJobConcatArchive = 0x20, // daily join from archiving ("Del. Hours Files" decides deletion)
    kJobConcatDialog = 0x40, // daily join from the dialog's daily run (its box decides deletion)
};

// Refusal bits of Submit_Job.
enum SubmitRefusal : int { kSubmitAccepted = 0, kNoFreeWorker = 1, kAlreadyPending = 2 };

enum class ListWork { None, ListConversion, DirectoryWalk };

class TBackThreads {
public:
    static constexpr int kSlots = 16;
    static constexpr size_t kPendingNames = 32;
    static constexpr size_t kFileListSize = 100000;
    static constexpr size_t kRememberedDailyNames = 10000;

    TBackThreads(Files& files, const Clock& clock);
    ~TBackThreads(); // shutdown()
    TBackThreads(const TBackThreads&) = delete;
    TBackThreads& operator=(const TBackThreads&) = delete;

    void setSettings(const DataFileSettings& settings);
    DataFileSettings settings() const;
    // The concatenation dialog's "Delete hourly files" box, read by kind 0x40 jobs.
    void setDialogDeleteHourly(bool deleteHourly);
    // nullptr: show nothing. The object must outlive the pool or be replaced first.
    void setUi(BackgroundUi* ui);
    // What a netCDF job does with its file, given by the pool's owner (the writer lives in
    // a library above this one). Called on a worker thread; empty: the job writes nothing.
    using NetCdfWriter = std::function<void(const std::string& file)>;
    void setNetCdfWriter(NetCdfWriter writer);

    // Refusal bits (0 accepted). mode is handed to the ASCII export (every caller passes 1).
    int Submit_Job(uint8_t mode, const std::string& fileName, uint8_t kind);
    // True when no accepted job is unfinished (hourly files of finished joins that are
    // still waiting for their deletion count as unfinished).
    bool Pending_Jobs_Empty() const;
    // For submitters that repeat a refused submission: read jobEnds() before submitting,
    // then waitForJobEnd(seen, limit) returns as soon as a job has ended since (or after
    // `limit`), the moment the submission may be accepted.
    uint64_t jobEnds() const;
    void waitForJobEnd(uint64_t seen, std::chrono::milliseconds limit) const;
    std::vector<std::string> pendingNames() const;
    // Waits until no accepted job is unfinished.
    void waitForPendingJobs();

    // Archiving: ignored while a run is active.
    void Start_Archiving();
    void setManualStart(); // the next run ignores the archive delay
    bool archiveRunning() const { return archiveRunning_; }

    // List conversion over the file list (at most 100000 names are kept).
    void setFileList(std::vector<std::string> names);
    void Start_List_Conversion();
    void Start_Directory_Walk(const std::string& directory, bool includeSubDirectories);
    ListWork Running_List_Work() const;

    // "Terminate Archiving" / the progress window's break button.
    void requestTerminate() { terminate_ = true; }
    bool terminateRequested() const { return terminate_; }

    // Waits until no run is active and no job is pending (command line, tests).
    void waitUntilIdle();

    // Stops handing out work, lets running jobs and runs finish, ends every worker.
    void shutdown();

    bool shuttingDown() const { return stopping_; }
    int createdWorkers(bool concatenation) const;

private:
    struct Slot {
        bool busy = false;
        bool created = false;
        bool signalled = false;
        std::condition_variable wake;
        std::thread worker;
        std::string threadName;
        std::string file;
        uint8_t kind = 0;
        uint8_t mode = 1;
        std::vector<std::string> names; // entries of the pending-name list this job holds
    };

    void workerLoop(Slot& slot, bool concatenation);
    void runConcatJob(const Slot& job, std::vector<JoinedHourlyFile>& joined);
    void runConvertJob(const Slot& job);
    // Frees the slot and the job's names under the pool lock; true when the flusher is
    // to be woken (a flush has become due). The caller wakes the waiters.
    bool finishJob(Slot& slot);
    void flusherLoop();
    bool idleLocked() const; // no accepted job unfinished, no joined hourly file awaiting deletion
    bool flushDueLocked() const; // so many joins await their flush that the flusher does it at once
    // Flushes the daily files of the joins awaiting it and deletes their hourly files;
    // the pool lock is released meanwhile.
    void flushAwaitingLocked(std::unique_lock<std::mutex>& lock);
    // Waits under the pool lock until idleLocked(), doing the owed flush once no job is
    // pending.
    void waitIdleLocked(std::unique_lock<std::mutex>& lock);
    // A run thread has cleared its running flag; waitUntilIdle looks again.
    void runEnded();
    bool stopping() const { return stopping_; }

    void archiveRun();
    void listConversionRun();
    void walkRun(const std::string& directory, bool includeSubDirectories);
    // One directory of the walk: its files become the list of one list conversion. False
    // once the operator asked to stop.
    bool convertDirectory(const std::string& directory);
    // Hands every name to the pool as a conversion job of `kind`; returns when all are
    // handed over or the terminate flag is set. `done` is told after each accepted name.
    void convertList(std::vector<std::string> names, uint8_t kind, bool skipConverted,
                     const std::function<void(int, const std::string&)>& done);
    void waitListGate();

    template <typename F> void ui(F&& call) {
        std::lock_guard lock(uiMutex_);
        if (ui_) call(*ui_);
    }

    Files& files_;
    const Clock& clock_;

    mutable std::mutex mutex_; // the pool lock
    mutable std::condition_variable pendingChanged_;
    std::array<Slot, kSlots> concatSlots_;
    std::array<Slot, kSlots> convertSlots_;
    std::vector<std::string> pending_;
    std::vector<JoinedHourlyFile> awaitingFlush_;
    static constexpr size_t kFlushBatch = 256;
    int flushesRunning_ = 0;
    uint64_t jobEnds_ = 0;
    bool flusherStop_ = false;
    std::chrono::steady_clock::time_point lastActivity_{};
    std::condition_variable flushWake_;
    std::thread flusher_;
    bool netCdfPending_ = false;
    NetCdfWriter netCdfWriter_;
    std::atomic<bool> stopping_{false};
    DataFileSettings settings_;
    bool dialogDeleteHourly_ = false;
    std::vector<std::string> fileList_;
    bool listGateOpen_ = true;
    std::condition_variable gateChanged_;

    std::mutex uiMutex_;
    BackgroundUi* ui_ = nullptr;

    std::atomic<bool> archiveRunning_{false};
    std::atomic<bool> listRunning_{false};
    std::atomic<bool> walkRunning_{false};
    std::atomic<bool> terminate_{false};
    std::atomic<bool> manualStart_{false};
    std::mutex runThreadsMutex_;
    std::thread archiveThread_, listThread_, walkThread_;
};

// The program's pool, on the program's file layer and host clock.
TBackThreads& backThreads();

} // namespace kalto
