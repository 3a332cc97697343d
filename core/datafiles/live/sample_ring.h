#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kalto {

constexpr int kHistorySlots = 100000;
constexpr int kMaxLiveReceivers = 8;
constexpr int kMaxRingChannels = 2 * kMaxLiveReceivers + 4; // the widest sample: HKD, 2n + 4

// Values a ring will chart for one channel: low <= v < high. NaN fails both tests.
struct ValidRange {
    float low;
    float high;
    bool accepts(float v) const { return v >= low && v < high; }
};
constexpr ValidRange kAnyValue{-3.0e38f, 3.0e38f};

// The newest kHistorySlots samples of one kind: a time and up to kMaxRingChannels values
// per sample. Storage is taken once at construction and kept channel by channel, so
// appending never allocates and a curve is one contiguous walk.
//
// Sample k of a file (k counted from 0) lives in slot k mod kHistorySlots. Logical
// indices used by readers run from 0 (the oldest sample still held) to size() - 1.
class SampleRing {
public:
    SampleRing();

    // Empties the ring for a new file with `channels` values per sample, each checked
    // against its range (a rejected value is replaced by the channel's previous value,
    // 0 when there is none).
    void reset(int channels, std::span<const ValidRange> ranges);

    // Stores one sample; missing values count as rejected, surplus ones are ignored.
    void append(double time, std::span<const float> values);

    int channels() const { return channels_; }
    // -1 while empty, then the number of the newest sample of the file.
    int64_t counter() const { return counter_; }
    int64_t size() const { return counter_ < 0 ? 0 : (counter_ < kHistorySlots ? counter_ + 1 : kHistorySlots); }
    bool empty() const { return counter_ < 0; }

    int slotOf(int64_t index) const { return static_cast<int>((oldestCounter() + index) % kHistorySlots); }
    double timeAt(int64_t index) const { return times_[slotOf(index)]; }
    float valueAt(int channel, int64_t index) const {
        return values_[static_cast<size_t>(channel) * kHistorySlots + slotOf(index)];
    }
    // The ring of one channel, indexed by slot (for walks that step slot by slot).
    const float* channelSlots(int channel) const { return values_.data() + static_cast<size_t>(channel) * kHistorySlots; }
    double newestTime() const { return timeAt(size() - 1); }
    double oldestTime() const { return timeAt(0); }

    // First logical index whose time is not before t (size() when none); times are
    // expected to rise, as the radiometer delivers them.
    int64_t firstAtOrAfter(double t) const;
    // First logical index whose time is after t.
    int64_t firstAfter(double t) const;

private:
    int64_t oldestCounter() const { return counter_ < kHistorySlots ? 0 : counter_ - kHistorySlots + 1; }

    int channels_ = 0;
    int64_t counter_ = -1;
    std::array<ValidRange, kMaxRingChannels> ranges_{};
    std::vector<double> times_;
    std::vector<float> values_;
};

} // namespace kalto
