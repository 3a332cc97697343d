#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "datafiles/live/brt_chart_scale.h"
#include "datafiles/live/hkd_charts.h"
#include "datafiles/live/live_history.h"
#include "datafiles/live/pol_diff_monitor.h"
#include "datafiles/live/time_window.h"

namespace kalto {

enum class PolDiffSource { Brt = 0, Trk = 1 };

// What a chart must do after a change: draw itself as a whole, or add only the newest
// sample(s) to its picture.
class LiveChartsListener {
public:
    virtual ~LiveChartsListener() = default;
    virtual void brtChanged(bool whole) {}
    virtual void polDiffChanged(PolDiffSource source, bool whole) {}
    virtual void hkdChanged(const std::array<bool, kHkdChartCount>& whole) {}
};

// The live history of the running measurement and the state of every chart drawn from
// it. The sample monitors hand each sample over after appending it to its file; all
// calls happen on the user-interface thread.
class LiveCharts {
public:
    LiveCharts();

    // values: 2n temperatures, elevation, azimuth. newFile: the sample begins a new file.
    void addBrtSample(bool newFile, int32_t time, std::span<const float> values);
    // values: 100 sub-samples of 2n temperatures.
    void addTrkBlock(bool newFile, int32_t time, std::span<const float> values);
    // values: 2n + 4 housekeeping values.
    void addHkdSample(bool newFile, int32_t time, std::span<const float> values);

    // The window selector: applies to every chart at once, showing the newest sample at
    // four fifths of the new span.
    void setWindowSpan(int32_t span);
    int32_t windowSpan() const { return span_; }

    BrtChartScale::ZoomResult zoomBrt(const DragRect& drag, const VerticalScale& scale);
    bool zoomOutBrt();

    const BrtHistory& brt() const { return brt_; }
    const TrkHistory& trk() const { return trk_; }
    const HkdHistory& hkd() const { return hkd_; }
    const BrtChartScale& brtScale() const { return brtScale_; }
    const TimeWindow& brtWindow() const { return brtWindow_; }
    const TimeWindow& trkWindow() const { return trkWindow_; }
    const TimeWindow& polDiffWindow(PolDiffSource source) const {
        return source == PolDiffSource::Brt ? brtWindow_ : trkWindow_;
    }
    const SampleRing& polDiffRing(PolDiffSource source) const {
        return source == PolDiffSource::Brt ? brt_.ring() : trk_.ring();
    }
    int polDiffReceivers(PolDiffSource source) const {
        return source == PolDiffSource::Brt ? brt_.receivers() : trk_.receivers();
    }
    const PolDiffMonitor& polDiff(PolDiffSource source) const { return polDiff_[static_cast<int>(source)]; }
    const HkdChartsState& hkdCharts() const { return hkdCharts_; }

    void addListener(LiveChartsListener* listener);
    void removeListener(LiveChartsListener* listener);

private:
    void brtWhole();
    template <class F> void notify(F f) {
        for (LiveChartsListener* l : listeners_) f(*l);
    }

    int32_t span_ = kWindowSpans.front();
    BrtHistory brt_;
    TrkHistory trk_;
    HkdHistory hkd_;
    BrtChartScale brtScale_;
    TimeWindow brtWindow_;
    TimeWindow trkWindow_;
    std::array<PolDiffMonitor, 2> polDiff_;
    HkdChartsState hkdCharts_;
    bool brtStarted_ = false;
    bool trkStarted_ = false;
    bool hkdStarted_ = false;
    std::vector<LiveChartsListener*> listeners_;
};

// The program's live charts (owned for the whole run; reached by the monitors and the
// main window's chart widgets).
LiveCharts& liveCharts();

} // namespace kalto
