#pragma once
#include <cstdint>
#include <memory>
#include "instrument/instrument_model.h"
#include "instrument/positioner.h"
#include "measurement/batch_definition.h"
#include "measurement/measurement_records.h"
#include "measurement/measurement_run.h"
#include "measurement/status_records.h"

namespace kalto::sim {

// Runs a transferred batch: its definitions one after the other, the whole batch as often
// as its repetition factor says, each definition waiting for its trigger when it has one.
// What the runs measure waits in a queue for the host.
class BatchEngine {
public:
    // Records the queue holds before a measurement that keeps pace with its host waits.
    static constexpr size_t kHoldDepth = 8;
    // Records kept for a host that does not fetch them; beyond, the oldest samples go.
    static constexpr size_t kMaxQueued = 4096;

    BatchEngine(InstrumentModel& instrument, Positioner& positioner, NoiseSource& noise)
        : instrument_(instrument), positioner_(positioner), noise_(noise) {}

    void start(Batch batch, double t);  // replaces a running batch and its unsent records
    void terminate(double t);           // the host's "terminate": the batch ends now
    void abandon();                     // power loss: the batch and its unsent records are gone
    void halt(double t);
    void resume(double t);
    // The stored definitions are removed: the running one finishes, nothing follows it.
    void forgetStoredDefinitions() { forgetAfterCurrent_ = true; }
    bool requestSkyTip(double t);
    SkyTipTiming skyTipTiming() const;

    // Runs the batch up to `target`. With `mayHold` it stops at the moment a record would
    // overfill the queue the host has not fetched yet, and returns that moment.
    double advanceTo(double target, bool mayHold);

    bool batchActive() const { return phase_ != Phase::Idle; }
    // The stored batch and the index of its running definition (-1 without a batch).
    const Batch& batch() const { return batch_; }
    int32_t runningDefinition() const { return batchActive() ? current_ : -1; }
    // 1 measuring, 15 waiting for the trigger, 3 halted, 0 standby; a batch that ended
    // keeps reporting 1 until the host has fetched every record.
    uint8_t mode() const;
    TriggerState trigger() const;
    bool skyTipRunning() const { return phase_ == Phase::Running && run_->skyTipRunning(); }
    Delivery takeDelivery() { return queue_.take(); }
    size_t pendingRecords() const { return queue_.size(); }
    // Whether the running definition keeps pace with its host (it was not told to run
    // without one).
    bool synchronisedWithHost() const;
    double bytesRecorded() const { return bytes_ + (run_ ? run_->bytesRecorded() : 0); }

private:
    enum class Phase { Idle, Waiting, Running, Halted };
    void beginDefinition(double t);
    void finishDefinition(double t);
    void endBatch();

    InstrumentModel& instrument_;
    Positioner& positioner_;
    NoiseSource& noise_;
    Batch batch_;
    Phase phase_ = Phase::Idle;
    Phase beforeHalt_ = Phase::Idle;
    int32_t repetition_ = 0;
    int32_t current_ = 0;
    double trigger_ = 0;
    bool forgetAfterCurrent_ = false;
    std::unique_ptr<MeasurementRun> run_;
    DeliveryQueue queue_;
    double bytes_ = 0;
};

} // namespace kalto::sim
