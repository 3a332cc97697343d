/*
 * Moves a stored batch through the phases Idle, Waiting, Running and Halted. start resets to the
 * first definition of the first repetition, and beginDefinition either waits for that definition's
 * trigger or creates its MeasurementRun. advanceTo loops through phase changes until it reaches
 * the target or a run is held. Each finished run adds its byte count to bytes_ before
 * finishDefinition moves on, wrapping to the first definition and counting a repetition. Records
 * go through a QueueSink into the DeliveryQueue, which the host drains with takeDelivery.
 */
#include "measurement/batch_engine.h"
#include "measurement/trigger_times.h"
#include "protocol/command_codes.h"

namespace kalto::sim {

namespace {
// The queue the runs write into: it reports no room while the host is to be waited for,
// and otherwise makes room by dropping the oldest samples.
class QueueSink final : public RecordSink {
public:
    QueueSink(DeliveryQueue& queue, bool hold) : queue_(queue), hold_(hold) {}
    // With hold set, room is reported only while fewer than kHoldDepth records wait. Without hold
    // there is always room, and push makes space instead.
    bool room() const override { return !hold_ || queue_.size() < BatchEngine::kHoldDepth; }
    void push(MeasurementRecord record) override {
        // dropOldest removes samples before notices. The loop runs until the queue is below
        // kMaxQueued or nothing is left to drop.
        while (queue_.size() >= BatchEngine::kMaxQueued && queue_.dropOldest()) {}
        queue_.push(std::move(record));
    }

private:
    DeliveryQueue& queue_;
    bool hold_;
};
}

// endBatch runs first so the replaced run's bytes still count in bytesRecorded. Clearing the queue
// keeps records of the replaced batch from reaching the host with the new one.
void BatchEngine::start(Batch batch, double t) {
    endBatch();
    queue_.clear();
    batch_ = std::move(batch);
    repetition_ = 0;
    current_ = 0;
    forgetAfterCurrent_ = false;
    beginDefinition(t);
}

void BatchEngine::beginDefinition(double t) {
    const Definition& d = batch_.definitions[current_];
    // A trigger later than t parks the engine in Waiting, and advanceTo creates the run once the
    // target passes the trigger. Otherwise the run starts at t itself.
    trigger_ = startTimeFor(d, t);
    if (trigger_ > t) {
        phase_ = Phase::Waiting;
        return;
    }
    phase_ = Phase::Running;
    run_ = std::make_unique<MeasurementRun>(d, RunPlace{&batch_, repetition_, current_}, t, instrument_, positioner_,
                                            noise_);
}

void BatchEngine::endBatch() {
    if (run_) bytes_ += run_->bytesRecorded();
    run_.reset();
    phase_ = Phase::Idle;
}

// Definitions advance first, then repetitions. With 2 definitions and repetitions 3, the batch
// ends after the sixth run. forgetStoredDefinitions cuts this short, and the batch ends after the
// running definition.
void BatchEngine::finishDefinition(double t) {
    if (run_) bytes_ += run_->bytesRecorded();
    run_.reset();
    if (forgetAfterCurrent_) {
        endBatch();
        return;
    }
    if (++current_ >= static_cast<int32_t>(batch_.definitions.size())) {
        current_ = 0;
        if (++repetition_ >= batch_.repetitions) {
            endBatch();
            return;
        }
    }
    beginDefinition(t);
}

void BatchEngine::terminate(double) { endBatch(); }

// Unlike terminate, which leaves queued records for the host to fetch, this also clears the queue.
void BatchEngine::abandon() {
    endBatch();
    queue_.clear();
}

void BatchEngine::halt(double t) {
    // Only a Running or Waiting batch can halt, and only a running one is paused. A waiting
    // definition has no run yet.
    if (phase_ != Phase::Running && phase_ != Phase::Waiting) return;
    if (phase_ == Phase::Running) run_->pause(t);
    beforeHalt_ = phase_;
    phase_ = Phase::Halted;
}

void BatchEngine::resume(double t) {
    if (phase_ != Phase::Halted) return;
    phase_ = beforeHalt_;
    if (phase_ == Phase::Running) run_->resume(t);
}

bool BatchEngine::requestSkyTip(double t) { return phase_ == Phase::Running && run_->requestSkyTip(t); }

// A halted run reports its timing with busy forced to 1. A definition halted while waiting has no
// run, so it reports a default timing.
SkyTipTiming BatchEngine::skyTipTiming() const {
    if (phase_ == Phase::Running || (phase_ == Phase::Halted && run_)) {
        SkyTipTiming timing = run_->skyTipTiming();
        if (phase_ == Phase::Halted) timing.busy = 1;
        return timing;
    }
    return {};
}

double BatchEngine::advanceTo(double target, bool mayHold) {
    QueueSink sink(queue_, mayHold);
    // One call can cross several phase changes. A trigger before the target starts its run at the
    // trigger time rather than at the target. A run that finishes early hands its finish time to
    // the next definition.
    for (;;) {
        switch (phase_) {
        case Phase::Idle:
        case Phase::Halted: return target;
        case Phase::Waiting:
            if (trigger_ > target) return target;
            phase_ = Phase::Running;
            run_ = std::make_unique<MeasurementRun>(batch_.definitions[current_],
                                                    RunPlace{&batch_, repetition_, current_}, trigger_, instrument_,
                                                    positioner_, noise_);
            break;
        case Phase::Running: {
            const auto step = run_->advance(target, sink);
            // Held means the sink reported no room. Its time is returned so the caller stops there
            // rather than at the target.
            if (step.outcome == MeasurementRun::Outcome::Held) return step.time;
            if (step.outcome == MeasurementRun::Outcome::Reached) return target;
            finishDefinition(step.time);
            break;
        }
        }
    }
}

uint8_t BatchEngine::mode() const {
    switch (phase_) {
    // After the batch ends, it still reports measuring while records wait to be fetched.
    case Phase::Idle: return queue_.empty() ? kStandby : kMeasuring;
    case Phase::Waiting: return kWaitingForTrigger;
    case Phase::Running: return kMeasuring;
    case Phase::Halted: return kHalted;
    }
    return kStandby;
}

TriggerState BatchEngine::trigger() const {
    // A definition halted while waiting still reports its trigger. The trigger time is truncated
    // to whole seconds.
    const bool waiting = phase_ == Phase::Waiting || (phase_ == Phase::Halted && beforeHalt_ == Phase::Waiting);
    return {waiting ? 1 : 0, static_cast<int32_t>(trigger_)};
}

bool BatchEngine::synchronisedWithHost() const {
    return phase_ != Phase::Idle && !batch_.definitions[current_].runWithoutHost;
}

} // namespace kalto::sim
