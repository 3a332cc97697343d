/*
 * Derives the receiver count from the number of values in a sample, and stores each kind of sample
 * in its SampleRing with that kind's channel layout and chart validity ranges: temperatures and
 * angles are range-checked, HKD values are kept as they come, and each TRK block is split into 100
 * timed sub-samples. startFile must come before store for each file, since it sets the ring's
 * width.
 */
#include "datafiles/live/live_history.h"

#include <algorithm>
#include <array>

namespace kalto {

namespace {
int boundedReceivers(int n) { return std::clamp(n, 0, kMaxLiveReceivers); }
} // namespace

int receiversOfBrtSample(size_t valueCount) {
    // Example: 18 values give (18 - 2) / 2 = 8 receivers, and 19 also give 8 because the odd value
    // is dropped; the cap at 1000 keeps a huge count from overflowing int before the clamp.
    return valueCount < 2 ? 0 : boundedReceivers(static_cast<int>(std::min<size_t>((valueCount - 2) / 2, 1000)));
}
int receiversOfHkdSample(size_t valueCount) {
    return valueCount < 4 ? 0 : boundedReceivers(static_cast<int>(std::min<size_t>((valueCount - 4) / 2, 1000)));
}
int receiversOfTrkBlock(size_t valueCount) {
    // 1600 values give 1600 / 200 = 8 receivers; fewer than 200 give 0.
    return boundedReceivers(static_cast<int>(std::min<size_t>(valueCount / (2 * kTrkSubSamplesPerBlock), 1000)));
}

void BrtHistory::startFile(int receivers) {
    receivers_ = boundedReceivers(receivers);
    std::array<ValidRange, kMaxRingChannels> ranges{};
    for (int c = 0; c < 2 * receivers_; ++c) ranges[c] = kChartTemperatureRange;
    // The elevation and azimuth follow the temperatures; at 8 receivers they use channels 16 and
    // 17 of the 20 available.
    ranges[2 * receivers_] = kChartAngleRange;
    ranges[2 * receivers_ + 1] = kChartAngleRange;
    ring_.reset(2 * receivers_ + 2, std::span(ranges).first(2 * receivers_ + 2));
}

void BrtHistory::store(int32_t time, std::span<const float> values) { ring_.append(time, values); }

void TrkHistory::startFile(int receivers) {
    receivers_ = boundedReceivers(receivers);
    std::array<ValidRange, kMaxRingChannels> ranges{};
    for (int c = 0; c < 2 * receivers_; ++c) ranges[c] = kChartTemperatureRange;
    ring_.reset(2 * receivers_, std::span(ranges).first(2 * receivers_));
    blocks_ = 0;
    lastBlockTime_ = 0;
}

void TrkHistory::store(int32_t time, std::span<const float> values) {
    const int64_t gap = blocks_ == 0 ? 1 : static_cast<int64_t>(time) - lastBlockTime_;
    // A gap of zero, a negative one, or one longer than kLongestBlockSeconds is spread over one
    // second instead.
    const double covered = (gap >= 1 && gap <= kLongestBlockSeconds) ? static_cast<double>(gap) : 1.0;
    const size_t width = static_cast<size_t>(2 * receivers_);
    for (int k = 0; k < kTrkSubSamplesPerBlock; ++k) {
        // The last sub-sample lands on the block time. Example: time 100 with covered 2 gives
        // 98.02 for k = 0 and 100 for k = 99.
        const double t = time - covered + covered * (k + 1) / kTrkSubSamplesPerBlock;
        const size_t first = width * k;
        const std::span<const float> sub =
            first >= values.size() ? std::span<const float>{} : values.subspan(first, std::min(width, values.size() - first));
        ring_.append(t, sub);
    }
    ++blocks_;
    lastBlockTime_ = time;
}

void HkdHistory::startFile(int receivers) {
    receivers_ = boundedReceivers(receivers);
    // No ranges are given, so every HKD channel accepts any value.
    ring_.reset(2 * receivers_ + 4, {});
}

void HkdHistory::store(int32_t time, std::span<const float> values) { ring_.append(time, values); }

} // namespace kalto
