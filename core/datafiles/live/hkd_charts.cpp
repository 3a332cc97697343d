/*
 * Keeps the vertical axes of the three housekeeping charts matched to the values inside the HKD
 * time window. hkdChartSeries names the value positions drawn on each chart; measureWindow rescans
 * the ring over the window to rebuild each chart's lowest and highest value, noteSample widens
 * those ranges by the newest sample alone, and updateAxes turns the ranges into axes and reports
 * which ones changed. startFile must run first for each file so that the window and the ranges
 * begin empty.
 */
#include "datafiles/live/hkd_charts.h"

namespace kalto {

HkdSeries hkdChartSeries(HkdChart chart, const HkdLayout& layout) {
    HkdSeries series;
    // Temperature fills the most entries, 1 + receivers, which the kMaxLiveReceivers + 1 slots of
    // index hold because HkdHistory clamps receivers to kMaxLiveReceivers.
    auto add = [&series](int index) { series.index[series.count++] = index; };
    switch (chart) {
    case HkdChart::Pressure:
        add(layout.pressure());
        break;
    case HkdChart::Temperature:
        add(layout.environmentTemperature());
        for (int i = 0; i < layout.receivers; ++i) add(layout.receiverTemperature(i));
        break;
    case HkdChart::Stability:
        for (int i = 0; i < layout.receivers; ++i) add(layout.receiverStability(i));
        break;
    }
    return series;
}

void HkdChartsState::startFile(int64_t time, int32_t span) {
    window_.startAt(time, span);
    ranges_.fill(ValueRange{});
    // Low 1 above high 0 is an empty range, so every chart starts on its fallback axis.
    for (int c = 0; c < kHkdChartCount; ++c) axes_[c] = hkdAxis(static_cast<HkdChart>(c), 1.0, 0.0);
}

void HkdChartsState::measureWindow(const HkdHistory& history) {
    ranges_.fill(ValueRange{});
    const SampleRing& ring = history.ring();
    // Half-open index range [first, end) of the samples timed within [start, end]; when none lie
    // there the loop never runs, the ranges keep their empty sentinels and the axes fall back.
    const int64_t first = ring.firstAtOrAfter(static_cast<double>(window_.start));
    const int64_t end = ring.firstAfter(static_cast<double>(window_.end));
    for (int c = 0; c < kHkdChartCount; ++c)
        for (int s : hkdChartSeries(static_cast<HkdChart>(c), history.layout()))
            for (int64_t i = first; i < end; ++i) ranges_[c].include(ring.valueAt(s, i));
}

std::array<bool, kHkdChartCount> HkdChartsState::updateAxes() {
    std::array<bool, kHkdChartCount> changed{};
    for (int c = 0; c < kHkdChartCount; ++c) {
        const ValueAxis axis = hkdAxis(static_cast<HkdChart>(c), ranges_[c].low, ranges_[c].high);
        // ValueAxis compares every field exactly, so any shift of low, high, step or firstTick
        // asks for a whole redraw.
        changed[c] = !(axis == axes_[c]);
        axes_[c] = axis;
    }
    return changed;
}

std::array<bool, kHkdChartCount> HkdChartsState::noteSample(const HkdHistory& history) {
    const SampleRing& ring = history.ring();
    if (ring.empty()) return {};
    const int64_t newest = ring.size() - 1;
    const double time = ring.timeAt(newest);
    // After a scroll, samples that left the window may have held the extremes, so the range is
    // measured again instead of widened, and all three charts are redrawn whether or not their
    // axes moved.
    if (window_.isBeyond(time)) {
        window_.scrollTo(time, ring.oldestTime());
        measureWindow(history);
        updateAxes();
        return {true, true, true};
    }
    // Without a scroll the ranges only grow; an axis narrows no earlier than the next scroll or
    // span change.
    for (int c = 0; c < kHkdChartCount; ++c)
        for (int s : hkdChartSeries(static_cast<HkdChart>(c), history.layout()))
            ranges_[c].include(ring.valueAt(s, newest));
    return updateAxes();
}

void HkdChartsState::setSpan(const HkdHistory& history, int32_t span) {
    window_.span = span;
    const SampleRing& ring = history.ring();
    if (ring.empty()) {
        // With no samples the window keeps its start and only its end follows the new span.
        window_.end = window_.start + span;
        return;
    }
    window_.scrollTo(ring.newestTime(), ring.oldestTime());
    measureWindow(history);
    updateAxes();
}

} // namespace kalto
