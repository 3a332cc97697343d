#pragma once
#include <array>

#include "datafiles/live/hkd_axis.h"
#include "datafiles/live/live_history.h"
#include "datafiles/live/time_window.h"

namespace kalto {

// Positions in an HKD value vector drawn on each housekeeping chart: pressure; the
// environment and the receiver temperatures; the receiver stabilities.
struct HkdSeries {
    std::array<int, kMaxLiveReceivers + 1> index{};
    int count = 0;
    const int* begin() const { return index.data(); }
    const int* end() const { return index.data() + count; }
};
HkdSeries hkdChartSeries(HkdChart chart, const HkdLayout& layout);

// The lowest and highest value of a chart's curves over the samples in its time window.
struct ValueRange {
    double low = 1e300;
    double high = -1e300;
    void include(double v) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
};

// Axes of the three housekeeping charts, fed by the values inside the HKD time window:
// new samples widen the range, a scroll measures it again over the samples still shown.
class HkdChartsState {
public:
    void startFile(int64_t time, int32_t span);
    // After a sample was stored; returns, per chart, whether it must be drawn as a whole.
    std::array<bool, kHkdChartCount> noteSample(const HkdHistory& history);
    // Window change from the selector.
    void setSpan(const HkdHistory& history, int32_t span);

    const TimeWindow& window() const { return window_; }
    const ValueAxis& axis(HkdChart chart) const { return axes_[static_cast<int>(chart)]; }
    const ValueRange& range(HkdChart chart) const { return ranges_[static_cast<int>(chart)]; }

private:
    void measureWindow(const HkdHistory& history);
    std::array<bool, kHkdChartCount> updateAxes();

    TimeWindow window_;
    std::array<ValueRange, kHkdChartCount> ranges_{};
    std::array<ValueAxis, kHkdChartCount> axes_{};
};

} // namespace kalto
