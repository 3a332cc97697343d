/*
 * Wires a measurement session's Core to the Ethernet link. Reply and failure observers run on the
 * LAN thread and update the small shared state there. They queue disk work on the ordered worker
 * and queue the operator's steps through UiBridge. Observers and posted steps hold only weak
 * pointers to the Core, so a reply or step that comes after the session has gone does nothing.
 * Worker tasks hold the raw pointer and rely on the worker being the Core's last member. Disk
 * tasks do their work only while the storage lock is held.
 */
#include "measdef/control/measurement_session.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include "common/ordered_worker.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/storage/storage_lock.h"
#include "datafiles/temp_data_files.h"
#include "link/command_codes.h"
#include "link/poll.h"
#include "measdef/control/measurement_control.h"
#include "measdef/control/measurement_recorder.h"
#include "measdef/control/mode_display.h"

namespace kalto {

namespace {

// The second line of the transfer-failed message. Occupied and Blocked share one reason, and a
// value not listed gives an empty string.
const char* failureReason(ExchangeFailure why) {
    switch (why) {
    case ExchangeFailure::NoConnection: return "The radiometer cannot be reached.";
    case ExchangeFailure::NoReply: return "The radiometer did not answer.";
    case ExchangeFailure::IncompleteReply: return "The radiometer's reply was incomplete.";
    case ExchangeFailure::Refused: return "The radiometer's reply could not be read.";
    case ExchangeFailure::WrongPassword: return "Your user password is not correct.";
    case ExchangeFailure::Occupied:
    case ExchangeFailure::Blocked: return "Another client holds the radiometer.";
    }
    return "";
}

// Anything that is neither BRT nor TRK goes to the housekeeping chart.
void feedCharts(LiveCharts& charts, const ChartSample& s) {
    if (s.kind == DataFileKind::BRT) charts.addBrtSample(s.newFile, s.time, s.values);
    else if (s.kind == DataFileKind::TRK) charts.addTrkBlock(s.newFile, s.time, s.values);
    else charts.addHkdSample(s.newFile, s.time, s.values);
}

} // namespace

struct MeasurementSession::Core : std::enable_shared_from_this<Core> {
    // Members are built in declaration order: the lock and the temporary files on the temp
    // directory, the storage over them, then the recorder over the storage.
    Core(Files& f, EthernetCom& c, UiBridge& u, Listener& l, const Setup& setup)
        : files(f), com(c), ui(u), listener(l), lock(setup.storage.dirs.temp), temp(f, setup.storage.dirs.temp),
          storage(f, temp, nullptr, setup.clock), recorder(f, storage) {
        storage.setSettings(setup.storage);
        recorder.setLogDirectory(setup.logDirectory);
    }

    // Hands a step to the front end; it runs only while the session lives.
    template <class Step> void show(Step step) {
        // The step holds only a weak pointer, so a step posted after the Core is destroyed is
        // skipped and never touches freed members.
        ui.post([weak = weak_from_this(), step = std::move(step)]() mutable {
            if (auto self = weak.lock()) step(*self);
        });
    }

    // Every disk task checks this again when it runs, since the task may run long after it was
    // queued.
    bool storing() const { return lock.held(); }

    // LAN thread: every reply that tells the mode; the step from a running mode to
    // standby finishes the files after the samples handed over before it.
    void modeSeen(uint8_t mode) {
        // lastMode is read and replaced only on the LAN thread, so the compare-and-replace needs
        // no lock.
        const uint8_t previous = lastMode;
        lastMode = mode;
        if (!ModeDisplay::endsMeasurement(previous, mode)) return;
        // Queued on the worker rather than done here, so the files close after the samples of
        // every reply queued before. The data observer queues a reply's samples before calling
        // modeSeen.
        worker.submit([this] {
            show([](Core& c) { c.listener.measurementFinished(); });
            if (storing()) storage.Close_Data_Files();
        });
    }

    void observe() {
        std::weak_ptr<Core> weak = weak_from_this();
        com.addReplyObserver(IDENTITY, [weak](uint8_t, const Reply&) {
            auto self = weak.lock();
            if (!self) return;
            // The model is read on the LAN thread and copied into the task, so the worker sees the
            // values of this reply.
            const ChannelModel model = self->com.snapshot().model;
            self->modeSeen(self->com.operatingMode().get());
            self->worker.submit([c = self.get(), model] {
                // The receiver count is clamped before it cuts the frequency span, so a bad count
                // cannot read past the model's array.
                const int n = std::clamp(model.receivers, 0, kMaxReceivers);
                const auto frequencies = std::span(model.frequencies).first(size_t(n));
                c->storage.setFrequencies(frequencies);
                c->recorder.setChannels(n, frequencies);
                StorageSettings s = c->storage.settings();
                // The circular flag belongs to the channel model; setStorageSettings keeps it when
                // the operator's settings change.
                s.circular = model.circular;
                c->storage.setSettings(s);
            });
        });
        com.addReplyObserver(TRANSFER_MBF, [weak](uint8_t, const Reply&) {
            auto self = weak.lock();
            if (!self) return;
            self->transferPending = false;
            // The next mode reply is compared with kModeAfterTransfer, not with the mode seen
            // before the transfer.
            self->lastMode = kModeAfterTransfer;
            self->worker.submit([c = self.get()] {
                if (c->storing()) c->storage.Batch_Transferred();
            });
            self->show([](Core& c) { c.listener.transferAccepted(); });
        });
        com.addReplyObserver(SEND_MEAS_DATA, [weak](uint8_t, const Reply& reply) {
            auto self = weak.lock();
            const auto* data = std::get_if<MeasurementDataReply>(&reply);
            if (!self || !data) return;
            if (self->storing()) {
                // The reply is copied into the task because the worker runs it after this observer
                // has returned.
                self->worker.submit([c = self.get(), copy = *data] { c->recorder.handle(copy); });
                if (data->information)
                    self->show([info = *data->information](Core& c) { c.listener.newFiles(info); });
            }
            // Called after the samples are queued, so a finish caused by this reply's mode runs
            // after them.
            self->modeSeen(data->status.operatingMode);
        });
        com.addReplyObserver(GET_GROUP_INFO, [weak](uint8_t, const Reply& reply) {
            auto self = weak.lock();
            const auto* status = std::get_if<StatusBlock>(&reply);
            if (self && status) self->modeSeen(status->operatingMode);
        });
        com.addFailureObserver([weak](uint8_t code, ExchangeFailure why) {
            auto self = weak.lock();
            if (!self) return;
            // exchange(false) reports a failure only if transfer() set the flag, and only once for
            // it.
            if (code == TRANSFER_MBF && self->transferPending.exchange(false)) {
                // Built in the listener's "first line|second line|title" layout.
                const std::string message = std::string(kBatchNotTransferred) + "|" + failureReason(why) + "|Transfer";
                self->show([message](Core& c) { c.listener.transferFailed(message); });
            }
            // These refusals reach the operator whatever command failed.
            if (why == ExchangeFailure::WrongPassword || why == ExchangeFailure::Occupied ||
                why == ExchangeFailure::Blocked)
                self->show([why](Core& c) { c.listener.accessRefused(why); });
        });
        // LAN thread: the definitions are read from their files when the request goes out.
        com.setRequestPreparer(TRANSFER_MBF, [weak](CommandArguments& args) {
            auto self = weak.lock();
            if (!self) return;
            HeldBatch held;
            PointingModel pointing;
            {
                // Copied under batchMutex because transfer() writes them from another thread. The
                // payload is then built outside the lock.
                std::lock_guard l(self->batchMutex);
                held = self->batch;
                pointing = self->pointing;
            }
            const TransferPayload payload =
                buildTransferPayload(self->files, held, pointing, [&](const std::string& name, int done) {
                    self->show([name, done](Core& c) { c.listener.transferProgress(name, done); });
                });
            args.batchTransfer = payload.bytes;
            for (const std::string& left : payload.leftOut)
                self->show([left](Core& c) { c.listener.leftOut(left); });
        });
        // These callbacks capture this, but show still goes through the weak pointer before a step
        // runs.
        storage.setStoredListener([this](const StoredFile& f) { show([f](Core& c) { c.listener.stored(f); }); });
        storage.setErrorListener(
            [this](const std::string& m) { show([m](Core& c) { c.listener.storageMessage(m); }); });
    }

    Files& files;
    EthernetCom& com;
    UiBridge& ui;
    Listener& listener;
    StorageLock lock;
    TempDataFiles temp;
    LiveStorage storage;
    MeasurementRecorder recorder;
    uint8_t lastMode = kModeStandby; // LAN thread
    // Set by transfer() and cleared on the LAN thread, so it is atomic.
    std::atomic<bool> transferPending{false};
    std::mutex batchMutex;
    HeldBatch batch;
    PointingModel pointing;
    // Last: it ends (running what is queued) before the storage it works on goes.
    OrderedWorker worker{"Live_Storage"};
};

MeasurementSession::MeasurementSession(Files& files, EthernetCom& com, UiBridge& ui, Listener& listener,
                                       const Setup& setup)
    : core_(std::make_shared<Core>(files, com, ui, listener, setup)) {
    if (setup.charts) {
        LiveCharts* charts = setup.charts;
        // Each sample is moved into a posted step, so the charts are fed only on the UI thread.
        core_->storage.setChartFeed([c = core_.get(), charts](ChartSample&& sample) {
            c->show([charts, sample = std::move(sample)](Core&) { feedCharts(*charts, sample); });
        });
    }
    // Runs after make_shared, because weak_from_this needs the Core to be owned by a shared_ptr
    // already.
    core_->observe();
}

MeasurementSession::~MeasurementSession() = default;

MeasurementSession::Role MeasurementSession::role() const {
    return core_->storing() ? Role::Storing : Role::Watching;
}

const std::string& MeasurementSession::watchReason() const { return core_->lock.reason(); }

void MeasurementSession::recoverTemporaryFiles() {
    // Does nothing when the session only watches.
    core_->worker.submit([c = core_.get()] {
        if (c->storing()) c->storage.Recover_Temp_Files();
    });
}

void MeasurementSession::setStorageSettings(const StorageSettings& settings) {
    core_->worker.submit([c = core_.get(), settings] {
        StorageSettings s = settings;
        // Keeps the circular flag the latest channel model set.
        s.circular = c->storage.settings().circular; // the channel model's, not the file's
        c->storage.setSettings(s);
    });
}

MeasurementSession::TransferRequest MeasurementSession::transfer(const HeldBatch& batch,
                                                                 const PointingModel& pointing) {
    // Both checks come before anything is stored, so a refused request leaves the held batch and
    // the pending flag as they were.
    if (!core_->com.linkUp()) return TransferRequest::NotConnected;
    if (transferEntries(batch).empty()) return TransferRequest::NothingToSend;
    {
        std::lock_guard l(core_->batchMutex);
        core_->batch = batch;
        core_->pointing = pointing;
    }
    // Set before the command is queued, so the failure observer finds the flag set even if the
    // exchange fails at once.
    core_->transferPending = true;
    core_->com.Queue_Command(TRANSFER_MBF);
    return TransferRequest::Queued;
}

bool MeasurementSession::transferPending() const { return core_->transferPending; }

std::optional<int> MeasurementSession::pollTick() {
    // Whether this session stores is passed along with the link for each tick.
    return kalto::pollTick(core_->com, core_->storing());
}

void MeasurementSession::finishFiles() {
    core_->worker.submit([c = core_.get()] {
        if (c->storing()) c->storage.Close_Data_Files();
    });
}

// Blocks the calling thread until the worker has run every task queued so far.
void MeasurementSession::flush() { core_->worker.drain(); }

} // namespace kalto
