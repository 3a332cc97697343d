#pragma once
// The housekeeping viewer without its window: the file shown, the common view of the
// three charts with its zoom history, and the drawing of charts and rain strip.
#include <string>
#include "datafiles/data_file_info.h"
#include "viewers/bt_viewer.h"
#include "viewers/hk_view.h"

namespace kalto {

class HkViewer {
public:
    explicit HkViewer(Files& files) : files_(files) {}

    // "&Load HKD Chart": test, open (which scans every record once for the ranges),
    // and the initial view as level 0.
    DisplayOutcome load(const std::string& path);

    bool fileDisplayed() const { return displayed_; }
    const HkdFileInfo& info() const { return info_; }
    const FilePanels& panels() const { return panels_; }
    const HkView& view() const { return view_; }
    int depth() const { return zoom_.depth(); }
    bool canZoomOut() const { return displayed_ && zoom_.canZoomOut(); }

    // A rubber band on one chart; true when a level was pushed.
    bool zoom(HkChart chart, const ChartGeometry& geometry, PixelPoint a, PixelPoint b);
    bool zoomOut();

    // Pressure: curve 0. Temperature: curve 0 the environment, k = 1..n receiver k.
    // Stability: k = 1..n receiver k.
    DrawOutcome drawChart(HkChart chart, const ChartGeometry& geometry, CurveSink& sink);
    // The rain strip over the plot columns of `geometry` (its height is the strip's).
    DrawOutcome drawRain(const ChartGeometry& geometry, StripSink& sink);
    AxisTicks valueTicks(HkChart chart) const;
    TimeTicks timeTicks() const { return timeAxisTicks(view_.time.start, view_.time.end); }

    RecordRange viewRecords() const;

private:
    DrawOutcome checkFile();
    void drop();

    Files& files_;
    HkdFileInfo info_;
    FilePanels panels_;
    ViewedFile file_;
    ColumnRunsCache runs_;
    bool displayed_ = false;
    HkView view_{{0, 7400}, {}};
    ZoomStack<HkView> zoom_;
};

} // namespace kalto
