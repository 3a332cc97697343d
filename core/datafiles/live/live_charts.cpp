/*
 * Feeds each incoming BRT sample, TRK block and HKD sample into its history, then updates the
 * chart state built on it (the brightness temperature scale, the time windows, both polarisation
 * difference axes and the housekeeping axes) and tells each listener whether a chart must be drawn
 * whole or only extended. Each add method restarts its history on a new file, on its first sample,
 * or when the receiver count changes. Listeners are called in the order they were added, and only
 * after the state is updated, so they read state that matches the notice.
 */
#include "datafiles/live/live_charts.h"

#include <algorithm>
#include <cmath>

namespace kalto {

// Before any sample arrives, every window opens at time 0 with the default span.
LiveCharts::LiveCharts() {
    brtScale_.reset();
    brtWindow_.startAt(0, span_);
    trkWindow_.startAt(0, span_);
    hkdCharts_.startFile(0, span_);
}

void LiveCharts::addBrtSample(bool newFile, int32_t time, std::span<const float> values) {
    const int receivers = receiversOfBrtSample(values.size());
    // A sample of another width than the file's (or before any notice) starts afresh,
    // so the rings always match the samples they hold.
    const bool start = newFile || !brtStarted_ || receivers != brt_.receivers();
    if (start) {
        brt_.startFile(receivers);
        brtScale_.reset();
        brtWindow_.startAt(time, span_);
        polDiff_[0].reset();
        brtStarted_ = true;
    }
    brt_.store(time, values);
    const SampleRing& ring = brt_.ring();
    const int64_t newest = ring.size() - 1;

    std::array<float, 2 * kMaxLiveReceivers> temperatures{};
    // Reads the temperatures back from the ring rather than from values, so the scale sees
    // rejected values already replaced by their channel's previous one.
    for (int c = 0; c < 2 * receivers; ++c) temperatures[c] = ring.valueAt(c, newest);
    bool whole = start;
    if (brtScale_.noteSample(std::span(temperatures).first(2 * receivers))) whole = true;
    if (brtWindow_.isBeyond(time)) {
        brtWindow_.scrollTo(time, ring.oldestTime());
        whole = true;
    }
    // A whole BRT redraw has the next polarisation difference fit refit the axis over the whole
    // window.
    if (whole) polDiff_[0].markRebuild();
    notify([whole](LiveChartsListener& l) { l.brtChanged(whole); });

    // One BRT sample is one new index, so firstNew is the newest; counter 0 means it is the file's
    // first sample.
    const bool pdWhole = polDiff_[0].noteSamples(ring, receivers, newest, brtWindow_, ring.counter() == 0);
    notify([pdWhole](LiveChartsListener& l) { l.polDiffChanged(PolDiffSource::Brt, pdWhole); });
}

void LiveCharts::addTrkBlock(bool newFile, int32_t time, std::span<const float> values) {
    const int receivers = receiversOfTrkBlock(values.size());
    const bool start = newFile || !trkStarted_ || receivers != trk_.receivers();
    if (start) {
        trk_.startFile(receivers);
        polDiff_[1].reset();
        trkStarted_ = true;
    }
    trk_.store(time, values);
    const SampleRing& ring = trk_.ring();
    const int64_t newest = ring.size() - 1;
    // Index of the first of the block's sub-samples, held at 0 so it never falls before the ring's
    // oldest sample.
    const int64_t firstNew = std::max<int64_t>(0, newest - kTrkSubSamplesPerBlock + 1);
    bool whole = start;
    if (start) {
        // The block's sub-samples precede its time; the window opens with the first of them.
        trkWindow_.startAt(static_cast<int64_t>(std::floor(ring.timeAt(firstNew))), span_);
    }
    if (trkWindow_.isBeyond(ring.newestTime())) {
        trkWindow_.scrollTo(ring.newestTime(), ring.oldestTime());
        whole = true;
    }
    if (whole) polDiff_[1].markRebuild();
    // blocks() is 1 right after the file's first block; a start or a scroll forces a whole redraw
    // even when the axis stayed the same.
    const bool pdWhole = polDiff_[1].noteSamples(ring, receivers, firstNew, trkWindow_, trk_.blocks() == 1) || whole;
    notify([pdWhole](LiveChartsListener& l) { l.polDiffChanged(PolDiffSource::Trk, pdWhole); });
}

void LiveCharts::addHkdSample(bool newFile, int32_t time, std::span<const float> values) {
    const int receivers = receiversOfHkdSample(values.size());
    const bool start = newFile || !hkdStarted_ || receivers != hkd_.receivers();
    if (start) {
        hkd_.startFile(receivers);
        hkdCharts_.startFile(time, span_);
        hkdStarted_ = true;
    }
    hkd_.store(time, values);
    std::array<bool, kHkdChartCount> whole = hkdCharts_.noteSample(hkd_);
    // At a file start all three charts are drawn whole, whatever their axes did.
    if (start) whole.fill(true);
    notify([&whole](LiveChartsListener& l) { l.hkdChanged(whole); });
}

void LiveCharts::setWindowSpan(int32_t span) {
    // A non-positive or unchanged span is ignored and sends no notice.
    if (span <= 0 || span == span_) return;
    span_ = span;
    for (TimeWindow* w : {&brtWindow_, &trkWindow_}) w->span = span;
    const SampleRing& ring = brt_.ring();
    // An empty ring has no newest time to show, so only the window end follows the span.
    if (ring.empty()) brtWindow_.end = brtWindow_.start + span;
    else brtWindow_.scrollTo(ring.newestTime(), ring.oldestTime());
    const SampleRing& trkRing = trk_.ring();
    if (trkRing.empty()) trkWindow_.end = trkWindow_.start + span;
    else trkWindow_.scrollTo(trkRing.newestTime(), trkRing.oldestTime());
    hkdCharts_.setSpan(hkd_, span);

    // The axes follow what the new window shows at once, not only with the next sample.
    for (int s = 0; s < 2; ++s) {
        const auto source = static_cast<PolDiffSource>(s);
        const SampleRing& r = polDiffRing(source);
        if (r.empty()) continue;
        polDiff_[s].markRebuild();
        // With the rebuild mark set, this call fits the axis over the samples of the new window,
        // using the newest sample as firstNew.
        polDiff_[s].noteSamples(r, polDiffReceivers(source), r.size() - 1, polDiffWindow(source), false);
    }
    notify([](LiveChartsListener& l) {
        l.brtChanged(true);
        l.polDiffChanged(PolDiffSource::Brt, true);
        l.polDiffChanged(PolDiffSource::Trk, true);
        l.hkdChanged({true, true, true});
    });
}

void LiveCharts::brtWhole() {
    polDiff_[0].markRebuild();
    notify([](LiveChartsListener& l) { l.brtChanged(true); });
}

BrtChartScale::ZoomResult LiveCharts::zoomBrt(const DragRect& drag, const VerticalScale& scale) {
    // The last argument tells the scale whether any BRT sample exists yet.
    const auto result = brtScale_.zoom(drag, scale, !brt_.ring().empty());
    if (result == BrtChartScale::ZoomResult::Zoomed) brtWhole();
    return result;
}

bool LiveCharts::zoomOutBrt() {
    if (!brtScale_.zoomOut()) return false;
    brtWhole();
    return true;
}

void LiveCharts::addListener(LiveChartsListener* listener) {
    // Adding a listener twice has no effect; the pointer is not owned and must be removed before
    // its listener is destroyed.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void LiveCharts::removeListener(LiveChartsListener* listener) {
    // Removes every copy of the pointer; removing an absent one does nothing.
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

LiveCharts& liveCharts() {
    // Built on the first call and kept until the program ends.
    static LiveCharts charts;
    return charts;
}

} // namespace kalto
