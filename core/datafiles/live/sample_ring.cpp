/*
 * Implements the fixed-size ring: storage is allocated once at construction, reset only rewinds
 * the counter and swaps the ranges, append writes one slot in each channel's block, and the two
 * searches bisect logical indices by time.
 */
#include "datafiles/live/sample_ring.h"

#include <algorithm>

namespace kalto {

SampleRing::SampleRing()
    : times_(kHistorySlots, 0.0), values_(static_cast<size_t>(kMaxRingChannels) * kHistorySlots, 0.0f) {
    ranges_.fill(kAnyValue);
}

void SampleRing::reset(int channels, std::span<const ValidRange> ranges) {
    channels_ = std::clamp(channels, 0, kMaxRingChannels);
    // Old values stay in storage but cannot be reached, since size() is 0 again.
    counter_ = -1;
    ranges_.fill(kAnyValue);
    for (int c = 0; c < channels_ && c < static_cast<int>(ranges.size()); ++c) ranges_[c] = ranges[c];
}

void SampleRing::append(double time, std::span<const float> values) {
    // -1 for a file's first sample, so a value rejected there is stored as 0.
    const int previousSlot = counter_ < 0 ? -1 : static_cast<int>(counter_ % kHistorySlots);
    ++counter_;
    const int slot = static_cast<int>(counter_ % kHistorySlots);
    times_[slot] = time;
    // Channels from channels_ up to kMaxRingChannels are never written.
    for (int c = 0; c < channels_; ++c) {
        float* ring = values_.data() + static_cast<size_t>(c) * kHistorySlots;
        const bool given = c < static_cast<int>(values.size());
        if (given && ranges_[c].accepts(values[c]))
            ring[slot] = values[c];
        else
            ring[slot] = previousSlot < 0 ? 0.0f : ring[previousSlot];
    }
}

int64_t SampleRing::firstAtOrAfter(double t) const {
    int64_t lo = 0, hi = size();
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        // Bisection requires rising times. Example: times 1, 2, 2, 3 and t = 2 give 1 here and 3
        // from firstAfter.
        if (timeAt(mid) < t) lo = mid + 1; else hi = mid;
    }
    return lo;
}

int64_t SampleRing::firstAfter(double t) const {
    int64_t lo = 0, hi = size();
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (timeAt(mid) <= t) lo = mid + 1; else hi = mid;
    }
    return lo;
}

} // namespace kalto
