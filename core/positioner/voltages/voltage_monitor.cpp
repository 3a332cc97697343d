/*
 * Keeps a fixed channel-by-sample store of averaged readings. addReading adds each reading to
 * per-channel sums, and every Nth call writes their averages and an elapsed time as one sample.
 * reset clears the counters, sums and elapsed time but leaves the stored values and times in
 * place. Because of that, a file is loaded by calling setSample and setTime first and
 * takeLoadedSamples after.
 */
#include "positioner/voltages/voltage_monitor.h"

#include <algorithm>
#include <cmath>

namespace kalto {

// The trailing () value-initialises both arrays, so unwritten samples and times read as 0.
VoltageMonitor::VoltageMonitor()
    : values_(new float[static_cast<size_t>(kMonitorChannels) * kMonitorSamples]()),
      times_(new float[kMonitorSamples]()) {}

void VoltageMonitor::reset() {
    samples_ = 0;
    counter_ = 0;
    elapsed_ = 0;
    sums_.fill(0.0);
    n_ = selectedN_;
}

ReadingOutcome VoltageMonitor::addReading(std::span<const float> reading) {
    // The limit is the smaller of the plan's maximum and the store's capacity.
    if (samples_ >= std::min(maxSamples_, kMonitorSamples)) return ReadingOutcome::StoreFull;
    channels_ = static_cast<int>(std::min<size_t>(reading.size(), kMonitorChannels));
    for (int c = 0; c < channels_; ++c) {
        current_[static_cast<size_t>(c)] = reading[static_cast<size_t>(c)];
        sums_[static_cast<size_t>(c)] += reading[static_cast<size_t>(c)];
    }
    // With N = 3, the first two calls return Accumulated and the third completes a sample.
    if (++counter_ % n_ != 0) return ReadingOutcome::Accumulated;
    for (int c = 0; c < channels_; ++c) {
        current_[static_cast<size_t>(c)] = static_cast<float>(sums_[static_cast<size_t>(c)] / n_);
        values_[index(c, samples_)] = current_[static_cast<size_t>(c)];
    }
    sums_.fill(0.0);
    // Elapsed time grows by N per sample: with N = 10, the third sample is stamped 30.
    elapsed_ += n_;
    times_[static_cast<size_t>(samples_)] = static_cast<float>(elapsed_);
    ++samples_;
    counter_ = 0;
    // A selection made since the last sample takes effect here.
    n_ = selectedN_;
    return ReadingOutcome::Stored;
}

void VoltageMonitor::takeLoadedSamples(int count) {
    reset();
    state_ = ChartState::FromFile;
    samples_ = std::clamp(count, 0, kMonitorSamples);
    // The times come from the file: one that is no count of seconds the elapsed time can
    // hold (not a number, negative, 2^31 or more) counts as 0.
    const float last = samples_ > 0 ? times_[static_cast<size_t>(samples_ - 1)] : 0.0f;
    // Below this bound, truncating to int32 cannot overflow: 59.7 gives 59.
    constexpr float kBeyondElapsed = 2147483648.0f;
    elapsed_ = std::isfinite(last) && last >= 0.0f && last < kBeyondElapsed ? static_cast<int32_t>(last) : 0;
}

} // namespace kalto
