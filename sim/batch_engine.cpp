/*
 * Tracks a batch's phase (idle, waiting for its trigger, running or halted) and derives the
 * reported mode and trigger state from it. advanceTo moves a waiting batch to running once the
 * target reaches its start time, and measures nothing. Sky tips are always refused, and the queue
 * is only cleared here.
 */
#include "batch_engine.h"
#include "command_codes.h"

namespace kalto::sim {

void BatchEngine::start(Batch batch, double t) {
    batch_ = std::move(batch);
    queue_.clear();
    current_ = 0;
    // front() needs the batch to have at least one definition.
    const auto& d = batch_.definitions.front();
    // Start mode 1 uses the definition's own start time; any other mode uses t truncated to whole
    // seconds. With startTime 1000, t = 900 gives Waiting, and t = 1200 gives Running with
    // startTime_ 1000.
    startTime_ = d.startMode == 1 ? d.startTime : static_cast<int32_t>(t);
    phase_ = d.startMode == 1 && d.startTime > t ? Phase::Waiting : Phase::Running;
}

void BatchEngine::terminate(double) { phase_ = Phase::Idle; }

void BatchEngine::abandon() {
    phase_ = Phase::Idle;
    queue_.clear();
}

void BatchEngine::halt(double) {
    if (phase_ != Phase::Running && phase_ != Phase::Waiting) return;
    // The phase is remembered so resume returns to waiting or running. Halting an idle or already
    // halted batch is ignored, so beforeHalt_ is not overwritten.
    beforeHalt_ = phase_;
    phase_ = Phase::Halted;
}

void BatchEngine::resume(double) {
    if (phase_ == Phase::Halted) phase_ = beforeHalt_;
}

void BatchEngine::forgetStoredDefinitions() {
    // The stored batch is cleared only when idle; during a batch this does nothing.
    if (phase_ == Phase::Idle) batch_ = {};
}

bool BatchEngine::requestSkyTip(double) { return false; }

SkyTipTiming BatchEngine::skyTipTiming() const { return {}; }

double BatchEngine::advanceTo(double target, bool) {
    if (phase_ == Phase::Waiting && target >= startTime_) phase_ = Phase::Running;
    return target;
}

uint8_t BatchEngine::mode() const {
    switch (phase_) {
    // An idle engine with records still queued reports measuring until the host has taken them
    // all.
    case Phase::Idle: return queue_.empty() ? kStandby : kMeasuring;
    case Phase::Waiting: return kWaitingForTrigger;
    case Phase::Running: return kMeasuring;
    case Phase::Halted: return kHalted;
    }
    return kStandby;
}

TriggerState BatchEngine::trigger() const {
    // A batch halted while it was waiting still reports its pending trigger and start time.
    if (phase_ == Phase::Waiting || (phase_ == Phase::Halted && beforeHalt_ == Phase::Waiting))
        return {1, startTime_};
    return {0, 0};
}

bool BatchEngine::synchronisedWithHost() const {
    // Any phase other than Idle comes only from start, so batch_ is filled when definitions is
    // indexed with current_.
    return phase_ != Phase::Idle && !batch_.definitions[current_].runWithoutHost;
}

} // namespace kalto::sim
