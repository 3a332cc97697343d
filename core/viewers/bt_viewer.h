#pragma once
// The brightness temperature viewer without its window: which file is shown, the view
// and its zoom history, the TRK resolution, and the drawing of both charts.
#include <string>
#include "datafiles/data_file_info.h"
#include "viewers/axis_rules.h"
#include "viewers/bt_view.h"
#include "viewers/column_runs.h"
#include "viewers/curve_drawing.h"
#include "viewers/viewed_file.h"
#include "viewers/viewer_texts.h"
#include "viewers/zoom_stack.h"

namespace kalto {

class Files;

enum class DisplayOutcome {
    Shown,
    NotValid,     // not a file of the viewer's kinds: the identification message
    Inconsistent, // the inconsistency message
};

enum class DrawOutcome {
    Drawn,
    NoFile,      // nothing displayed: only the axes are drawn
    FileChanged, // the file shrank while shown; the file is dropped
};

class BtViewer {
public:
    explicit BtViewer(Files& files) : files_(files) {}

    // "&Load BT File": a new file, its full view at depth 0.
    DisplayOutcome load(const std::string& path);

    bool fileDisplayed() const { return displayed_; }
    const BtFileInfo& info() const { return info_; }
    const FilePanels& panels() const { return panels_; }
    const BtView& view() const { return view_; }
    int depth() const { return zoom_.depth(); }
    bool canZoomOut() const { return displayed_ && zoom_.canZoomOut(); }
    bool isTrack() const { return info_.kind == DataFileKind::TRK; }

    // A rubber band from a to b on the temperature chart. True when a new level was
    // pushed (the band was large enough, a file is displayed and the stack has room).
    bool zoom(const ChartGeometry& chart, PixelPoint a, PixelPoint b);
    // The view picked up at `pickUp` and put down at `putDown`; pushed as a new level.
    bool move(const ChartGeometry& chart, PixelPoint pickUp, PixelPoint putDown);
    // "Zoom &Out": back one level. True when the view changed.
    bool zoomOut();

    size_t resolution() const { return resolution_; }
    void setResolution(size_t index);

    // The temperature chart (curves: channel index) and the angle chart (curve 0
    // elevation, 1 azimuth). Before reading, the file is checked for having shrunk.
    DrawOutcome drawTemperatures(const ChartGeometry& chart, CurveSink& sink);
    DrawOutcome drawAngles(const ChartGeometry& chart, CurveSink& sink);
    AxisTicks temperatureTicks(const ChartGeometry& chart) const;
    TimeTicks timeTicks() const { return timeAxisTicks(view_.start, view_.end); }

    // Records the current view draws.
    RecordRange viewRecords() const;

private:
    DrawOutcome checkFile();
    void drop();
    // The series over the current view, from the view's column runs where it has them.
    void drawSeries(const ChartGeometry& chart, const SubSampling& sampling, std::span<const CurveSeries> series,
                    CurveSink& sink);

    Files& files_;
    BtFileInfo info_;
    FilePanels panels_;
    ViewedFile file_;
    ColumnRunsCache runs_;
    bool displayed_ = false;
    BtView view_ = kEmptyBtView;
    ZoomStack<BtView> zoom_;
    size_t resolution_ = kDefaultTrackResolution;
};

} // namespace kalto
