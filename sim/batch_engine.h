#pragma once
#include <cstdint>
#include <optional>
#include "batch_definition.h"
#include "instrument_model.h"
#include "measurement_records.h"
#include "positioner.h"
#include "status_records.h"

namespace kalto::sim {

struct SkyTipTiming {
    int32_t last = 0;  // 0: none yet
    int32_t next = 0;  // 0: none planned
    uint8_t busy = 1;  // not 0: an immediate calibration cannot be requested now
};

// Runs a transferred batch: its definitions one after the other, the batch repeated as
// often as asked, each definition waiting for its trigger, measuring, starting new data
// files and calibrating by sky tipping. What it measures waits in a queue for the host.
class BatchEngine {
public:
    BatchEngine(InstrumentModel& instrument, Positioner& positioner, NoiseSource& noise)
        : instrument_(instrument), positioner_(positioner), noise_(noise) {}

    void start(Batch batch, double t);
    void terminate(double t);          // the host's "terminate": the batch ends now
    void abandon();                    // power loss: the batch and its unsent records are gone
    void halt(double t);
    void resume(double t);
    void forgetStoredDefinitions();    // the running definition finishes, nothing follows it
    bool requestSkyTip(double t);
    SkyTipTiming skyTipTiming() const;

    // Runs the measurement up to `target`. With `mayHold` it stops at the moment a record
    // would overflow the queue the host has not fetched yet and returns that moment.
    double advanceTo(double target, bool mayHold);

    bool batchActive() const { return phase_ != Phase::Idle; }
    // 1 measuring, 15 waiting for the trigger, 3 halted, 0 standby; a batch that ended
    // keeps reporting 1 until the host has fetched every record.
    uint8_t mode() const;
    TriggerState trigger() const;
    bool skyTipRunning() const { return false; }
    Delivery takeDelivery() { return queue_.take(); }
    size_t pendingRecords() const { return queue_.size(); }
    // Whether the running definition keeps pace with its host (it was not told to run
    // without one).
    bool synchronisedWithHost() const;
    double bytesRecorded() const { return bytesRecorded_; }

private:
    enum class Phase { Idle, Waiting, Running, Halted };

    InstrumentModel& instrument_;
    Positioner& positioner_;
    NoiseSource& noise_;
    Batch batch_;
    Phase phase_ = Phase::Idle;
    Phase beforeHalt_ = Phase::Idle;
    int32_t current_ = 0;
    int32_t startTime_ = 0;
    DeliveryQueue queue_;
    double bytesRecorded_ = 0;
};

} // namespace kalto::sim
