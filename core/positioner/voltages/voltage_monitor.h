#pragma once
// The channel voltage monitor's recording: readings of 3n + 2 values (2n detector
// voltages, n receiver temperatures, environment temperature, pressure) averaged N at a
// time into a store with room for 26 channels x 100000 samples, allocated once.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace kalto {

constexpr int kMonitorChannels = 26;
constexpr int kMonitorSamples = 100000;
constexpr int kMonitorMaxReceivers = 8;

constexpr int monitorChannelsOf(int receivers) { return 3 * receivers + 2; }

enum class ChartState { Empty = 0, Recorded = 1, FromFile = 2 };

enum class ReadingOutcome {
    StoreFull,   // the maximum number of samples is reached: the reading is ignored
    Accumulated, // added to the running sums
    Stored,      // completed a sample
};

class VoltageMonitor {
public:
    VoltageMonitor();

    // Stored samples, counter, elapsed seconds and sums to 0; N taken from the selection.
    void reset();
    // The integration-time selection; it takes effect at the next stored sample or reset.
    void selectReadingsPerSample(int n) { selectedN_ = n < 1 ? 1 : n; }
    int readingsPerSample() const { return n_; }
    void setMaxSamples(int maxSamples) { maxSamples_ = maxSamples; }
    int maxSamples() const { return maxSamples_; }

    // One GET_CHAN_VOLTS reading; values beyond 26 channels are not kept.
    ReadingOutcome addReading(std::span<const float> reading);

    int samples() const { return samples_; }
    int32_t elapsedSeconds() const { return elapsed_; }
    int readingCounter() const { return counter_; }
    // The latest reading, or the average once a sample is complete.
    const std::array<float, kMonitorChannels>& current() const { return current_; }

    float value(int channel, int sample) const { return values_[index(channel, sample)]; }
    float time(int sample) const { return times_[static_cast<size_t>(sample)]; }

    ChartState chartState() const { return state_; }
    void setChartState(ChartState s) { state_ = s; }

    // Filling from a file: the samples are written one by one, then the monitor is reset
    // to hold `count` of them, drawn as a chart from a file.
    void setSample(int sample, int channel, float value) { values_[index(channel, sample)] = value; }
    void setTime(int sample, float seconds) { times_[static_cast<size_t>(sample)] = seconds; }
    void takeLoadedSamples(int count);

private:
    static size_t index(int channel, int sample) {
        return static_cast<size_t>(channel) * kMonitorSamples + static_cast<size_t>(sample);
    }

    std::unique_ptr<float[]> values_;
    std::unique_ptr<float[]> times_;
    std::array<double, kMonitorChannels> sums_{};
    std::array<float, kMonitorChannels> current_{};
    int channels_ = 0;
    int n_ = 1;
    int selectedN_ = 1;
    int counter_ = 0;
    int samples_ = 0;
    int32_t elapsed_ = 0;
    int maxSamples_ = kMonitorSamples;
    ChartState state_ = ChartState::Empty;
};

} // namespace kalto
