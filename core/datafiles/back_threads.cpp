#include "datafiles/back_threads.h"

#include <algorithm>
#include <chrono>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include "common/cformat.h"
#include "common/clock.h"
#include "datafiles/ascii_export.h"
#include "datafiles/daily_job.h"
#include "datafiles/daily_naming.h"

namespace kalto {

namespace {

using namespace std::chrono_literals;

void nameAndLowerThisThread(const std::string& name) {
    // The system keeps 15 characters of a thread name.
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5); // below normal; refusal is harmless
}

bool isConcatenation(uint8_t kind) { return kind == kJobConcatArchive || kind == kJobConcatDialog; }

} // namespace

TBackThreads::TBackThreads(Files& files, const Clock& clock) : files_(files), clock_(clock) {}

TBackThreads::~TBackThreads() { shutdown(); }

void TBackThreads::setSettings(const DataFileSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

DataFileSettings TBackThreads::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void TBackThreads::setDialogDeleteHourly(bool deleteHourly) {
    std::lock_guard lock(mutex_);
    dialogDeleteHourly_ = deleteHourly;
}

void TBackThreads::setUi(BackgroundUi* ui) {
    std::lock_guard lock(uiMutex_);
    ui_ = ui;
}

void TBackThreads::setNetCdfWriter(NetCdfWriter writer) {
    std::lock_guard lock(mutex_);
    netCdfWriter_ = std::move(writer);
}

int TBackThreads::Submit_Job(uint8_t mode, const std::string& fileName, uint8_t kind) {
    std::unique_lock lock(mutex_);
    const bool concatenation = isConcatenation(kind);
    std::vector<std::string> names{fileName};
    if (concatenation) names.push_back(dailyFileName(fileName).value_or(fileName));

    bool pending = kind == kJobNetCdf && netCdfPending_;
    for (const auto& name : names)
        if (std::find(pending_.begin(), pending_.end(), name) != pending_.end()) pending = true;

    auto& slots = concatenation ? concatSlots_ : convertSlots_;
    Slot* slot = nullptr;
    for (auto& s : slots)
        if (!s.busy) {
            slot = &s;
            break;
        }
    // The pending-name list holds 32 names: a job whose names do not fit waits as one
    // without a free worker would.
    if (stopping_ || pending_.size() + names.size() > kPendingNames) slot = nullptr;
    const int refusal = (slot ? 0 : kNoFreeWorker) | (pending ? kAlreadyPending : 0);
    if (refusal) return refusal;

    slot->busy = true;
    pending_.insert(pending_.end(), names.begin(), names.end());
    lastActivity_ = std::chrono::steady_clock::now();
    slot->names = std::move(names);
    slot->file = fileName;
    slot->kind = kind;
    slot->mode = mode;
    if (kind == kJobNetCdf) netCdfPending_ = true;
    if (!slot->created) {
        slot->created = true;
        const int index = int(slot - slots.data());
        slot->threadName = cformat(concatenation ? "ConcatFile-%02d-Thread" : "Convert_Format-%02d-Thread", index);
        slot->worker = std::thread([this, slot, concatenation] { workerLoop(*slot, concatenation); });
    }
    slot->signalled = true;
    // Woken after the lock is released, the worker finds it free instead of waking only
    // to wait for it.
    lock.unlock();
    slot->wake.notify_one();
    return kSubmitAccepted;
}

void TBackThreads::workerLoop(Slot& slot, bool concatenation) {
    nameAndLowerThisThread(slot.threadName);
    std::unique_lock lock(mutex_);
    for (;;) {
        slot.wake.wait(lock, [&] { return slot.signalled || stopping_; });
        if (!slot.signalled) return; // asked to stop with no job waiting
        slot.signalled = false;
        lock.unlock();
        std::vector<JoinedHourlyFile> joined;
        if (concatenation) runConcatJob(slot, joined);
        else runConvertJob(slot);
        lock.lock();
        bool wakeFlusher = false;
        if (!joined.empty()) {
            // Hourly files joined since the last flush are deleted by the flusher once
            // their daily files are flushed: when the pool has been quiet for a moment,
            // or when many have gathered. One flush then serves many joins.
            const bool first = awaitingFlush_.empty();
            awaitingFlush_.insert(awaitingFlush_.end(), joined.begin(), joined.end());
            if (!flusher_.joinable()) flusher_ = std::thread([this] { flusherLoop(); });
            else wakeFlusher = first; // from its untimed sleep to its quiet moment
        }
        wakeFlusher = finishJob(slot) || wakeFlusher;
        // Waiters are woken after the lock is released: a submitter waiting to resubmit
        // then takes it at once.
        lock.unlock();
        pendingChanged_.notify_all();
        if (wakeFlusher) flushWake_.notify_all();
        lock.lock();
    }
}

// The job fields of a busy slot are written only by Submit_Job before the slot is
// signalled and read only by its worker, so the job runs without the pool lock.
void TBackThreads::runConcatJob(const Slot& job, std::vector<JoinedHourlyFile>& joined) {
    bool deleteHourly;
    {
        std::lock_guard lock(mutex_);
        deleteHourly = job.kind == kJobConcatArchive ? settings_.deleteHourFiles : dialogDeleteHourly_;
    }
    runDailyJob(files_, job.file, deleteHourly, &joined);
}

void TBackThreads::runConvertJob(const Slot& job) {
    constexpr int kSharingViolation = 32;
    while (files_.Check_File_Access(job.file) == kSharingViolation && !stopping()) std::this_thread::sleep_for(100ms);
    if (job.kind == kJobNetCdf) {
        NetCdfWriter writer;
        {
            std::lock_guard lock(mutex_);
            writer = netCdfWriter_;
        }
        if (writer) writer(job.file);
        return;
    }
    const DataFileSettings s = settings();
    if (job.kind == kJobAsciiList || (job.kind == kJobAsciiArchive && s.autoAscii))
        Transform_to_ASCII(files_, job.mode, job.file, std::string(), s.circularPolarisation);
}

bool TBackThreads::finishJob(Slot& slot) {
    for (const auto& name : slot.names) {
        const auto it = std::find(pending_.begin(), pending_.end(), name);
        if (it != pending_.end()) pending_.erase(it);
    }
    slot.names.clear();
    if (slot.kind == kJobNetCdf) netCdfPending_ = false;
    slot.busy = false;
    ++jobEnds_;
    lastActivity_ = std::chrono::steady_clock::now();
    // The flusher sleeps until its quiet moment is over; it is woken early only for a
    // flush that has become due.
    return flushDueLocked();
}

bool TBackThreads::flushDueLocked() const { return awaitingFlush_.size() >= kFlushBatch; }

bool TBackThreads::idleLocked() const { return pending_.empty() && awaitingFlush_.empty() && flushesRunning_ == 0; }

void TBackThreads::flushAwaitingLocked(std::unique_lock<std::mutex>& lock) {
    std::vector<JoinedHourlyFile> batch;
    batch.swap(awaitingFlush_);
    ++flushesRunning_;
    lock.unlock();
    deleteJoinedHourlyFiles(files_, batch);
    lock.lock();
    --flushesRunning_;
    pendingChanged_.notify_all();
}

// Joined hourly files are deleted once their daily files are flushed, one flush for
// many joins. The flush is due when many have gathered, when no job is pending and
// somebody waits for the pool to be idle (that waiter flushes, below), or when no job is
// pending and the pool has been quiet for a moment (a daily run resubmits its next join
// right after the previous one ends, so a pool without jobs and without waiters may be
// between two joins). The flusher sleeps until its quiet moment is over or it is told a
// flush is due; it never polls, and jobs that end meanwhile do not wake it.
void TBackThreads::flusherLoop() {
    nameAndLowerThisThread("DeleteJoinedHourly");
    constexpr auto kQuiet = 10ms;
    std::unique_lock lock(mutex_);
    while (!flusherStop_) {
        if (awaitingFlush_.empty()) {
            flushWake_.wait(lock);
            continue;
        }
        const auto quietAt = lastActivity_ + kQuiet;
        const bool quiet = pending_.empty() && std::chrono::steady_clock::now() >= quietAt;
        if (!flushDueLocked() && !quiet) {
            flushWake_.wait_until(lock, quietAt);
            continue;
        }
        flushAwaitingLocked(lock);
    }
}

void TBackThreads::waitIdleLocked(std::unique_lock<std::mutex>& lock) {
    // Once no job is pending, nobody is about to submit the next join: the waiter does
    // the owed flush itself, at once, instead of waking the flusher and waiting for it.
    for (;;) {
        pendingChanged_.wait(lock, [&] { return idleLocked() || (pending_.empty() && !awaitingFlush_.empty()); });
        if (idleLocked()) return;
        flushAwaitingLocked(lock);
    }
}

void TBackThreads::runEnded() {
    std::lock_guard lock(mutex_);
    pendingChanged_.notify_all();
}

bool TBackThreads::Pending_Jobs_Empty() const {
    std::lock_guard lock(mutex_);
    return idleLocked();
}

uint64_t TBackThreads::jobEnds() const {
    std::lock_guard lock(mutex_);
    return jobEnds_;
}

void TBackThreads::waitForJobEnd(uint64_t seen, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    pendingChanged_.wait_for(lock, limit, [&] { return jobEnds_ != seen || stopping_; });
}

std::vector<std::string> TBackThreads::pendingNames() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

void TBackThreads::waitForPendingJobs() {
    std::unique_lock lock(mutex_);
    waitIdleLocked(lock);
}

int TBackThreads::createdWorkers(bool concatenation) const {
    std::lock_guard lock(mutex_);
    const auto& slots = concatenation ? concatSlots_ : convertSlots_;
    return int(std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.created; }));
}

void TBackThreads::setManualStart() { manualStart_ = true; }

void TBackThreads::Start_Archiving() {
    std::lock_guard threads(runThreadsMutex_);
    if (archiveRunning_ || stopping()) return;
    archiveRunning_ = true;
    terminate_ = false;
    if (archiveThread_.joinable()) archiveThread_.join();
    archiveThread_ = std::thread([this] {
        nameAndLowerThisThread("ArchiveThread");
        archiveRun();
    });
}

void TBackThreads::setFileList(std::vector<std::string> names) {
    if (names.size() > kFileListSize) names.resize(kFileListSize);
    std::lock_guard lock(mutex_);
    fileList_ = std::move(names);
}

void TBackThreads::Start_List_Conversion() {
    std::lock_guard threads(runThreadsMutex_);
    if (listRunning_ || stopping()) return;
    {
        std::lock_guard lock(mutex_);
        listGateOpen_ = false;
    }
    listRunning_ = true;
    if (!walkRunning_) terminate_ = false;
    if (listThread_.joinable()) listThread_.join();
    listThread_ = std::thread([this] {
        nameAndLowerThisThread("Convert_List_To_ASCII_Thread");
        listConversionRun();
    });
}

void TBackThreads::Start_Directory_Walk(const std::string& directory, bool includeSubDirectories) {
    std::lock_guard threads(runThreadsMutex_);
    if (walkRunning_ || stopping()) return;
    walkRunning_ = true;
    terminate_ = false;
    if (walkThread_.joinable()) walkThread_.join();
    walkThread_ = std::thread([this, directory, includeSubDirectories] {
        nameAndLowerThisThread("BrowseDirectoryTreeThread");
        walkRun(directory, includeSubDirectories);
    });
}

ListWork TBackThreads::Running_List_Work() const {
    if (walkRunning_) return ListWork::DirectoryWalk;
    if (listRunning_) return ListWork::ListConversion;
    return ListWork::None;
}

void TBackThreads::waitUntilIdle() {
    auto runsActive = [&] { return archiveRunning_ || listRunning_ || walkRunning_; };
    for (;;) {
        {
            // The runs clear their flags and then tell (runEnded), so nothing is missed.
            std::unique_lock lock(mutex_);
            pendingChanged_.wait(lock, [&] { return !runsActive(); });
            waitIdleLocked(lock);
        }
        std::lock_guard threads(runThreadsMutex_);
        for (auto* t : {&archiveThread_, &listThread_, &walkThread_})
            if (t->joinable()) t->join();
        if (!runsActive() && Pending_Jobs_Empty()) return;
    }
}

void TBackThreads::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    terminate_ = true;
    // Runs first: they stop handing out work and wait for the jobs they submitted.
    // Threads are taken out under the lock and joined outside it, because a walk may
    // still be starting its list conversion.
    for (;;) {
        std::vector<std::thread> runs;
        {
            std::lock_guard threads(runThreadsMutex_);
            for (auto* t : {&archiveThread_, &listThread_, &walkThread_})
                if (t->joinable()) runs.push_back(std::move(*t));
        }
        if (runs.empty()) break;
        for (auto& t : runs) t.join();
    }
    {
        std::lock_guard lock(mutex_);
        for (auto* slots : {&concatSlots_, &convertSlots_})
            for (auto& s : *slots) s.wake.notify_all();
    }
    for (auto* slots : {&concatSlots_, &convertSlots_})
        for (auto& s : *slots)
            if (s.worker.joinable()) s.worker.join();
    {
        // Runs that were waiting for joins to be deleted have ended; the rest is done here.
        std::lock_guard lock(mutex_);
        flusherStop_ = true;
        flushWake_.notify_all();
    }
    if (flusher_.joinable()) flusher_.join();
    std::vector<JoinedHourlyFile> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(awaitingFlush_);
    }
    deleteJoinedHourlyFiles(files_, batch);
}

TBackThreads& backThreads() {
    static TBackThreads pool(files(), hostClock());
    return pool;
}

} // namespace kalto
