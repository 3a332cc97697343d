/*
 * Loads a housekeeping file into an HkViewer and draws its charts and rain strip from the current
 * view. load validates and opens the file, takes the value ranges from a scan over the records and
 * their summary, and makes the initial view zoom level 0; zoom and zoomOut push and pop levels on
 * zoom_. Every draw first calls checkFile, which drops the file once it is no longer covered on
 * disk, then tries cached column runs before falling back to drawing straight from the records.
 */
#include "viewers/hk_viewer.h"

#include <vector>
#include "fileio/files.h"
#include "viewers/hkd_scan.h"

namespace kalto {

namespace {
constexpr const char* kDrawRoutine = "SENSDisp --> TSENSDisp::Draw_HKD_Curves";
constexpr int kEndOfFileError = 38;
} // namespace

DisplayOutcome HkViewer::load(const std::string& path) {
    // The zoom history is reset and the previous file dropped before any test, so every failing
    // return leaves displayed_ false.
    zoom_.reset(view_);
    drop();
    if (!Test_For_HKD_File(files_, path)) return DisplayOutcome::NotValid;
    HkdFileInfo info;
    if (!Open_HKD_Header(files_, path, info)) return DisplayOutcome::Inconsistent;
    if (!file_.open(path, DataFileKind::HKD, info.count, info.frequencyCount)) return DisplayOutcome::Inconsistent;
    // The ranges come from the pass that summarised the mapped file.
    setHkdRanges(info, hkdScanOf(file_.records(), file_.summary(), hkdScanFields(info.frequencyCount)));
    info_ = std::move(info);
    panels_ = filePanels(path, info_.count, info_.firstTime, info_.lastTime);
    view_ = hkInitialView({{double(info_.firstTime), double(info_.lastTime)},
                           {info_.pressureBottom, info_.pressureTop},
                           {info_.temperatureBottom, info_.temperatureTop},
                           {info_.stabilityBottom, info_.stabilityTop}});
    // The second reset makes the initial view the base of the zoom history.
    zoom_.reset(view_);
    displayed_ = true;
    return DisplayOutcome::Shown;
}

void HkViewer::drop() {
    displayed_ = false;
    runs_.clear();
    file_.close();
}

bool HkViewer::zoom(HkChart chart, const ChartGeometry& geometry, PixelPoint a, PixelPoint b) {
    // When no further level can be pushed the zoom is refused and the view stays as it is.
    if (!displayed_ || !zoom_.canPush()) return false;
    const auto next = hkZoomedView(view_, chart, geometry, a, b);
    if (!next) return false;
    zoom_.push(*next);
    view_ = *next;
    return true;
}

bool HkViewer::zoomOut() {
    // zoomOut fails when zoom_.pop reports nothing popped, leaving the view unchanged.
    if (!displayed_ || !zoom_.pop()) return false;
    view_ = zoom_.current();
    return true;
}

RecordRange HkViewer::viewRecords() const {
    // With no file open the view covers no records.
    if (!file_.isOpen()) return {};
    return file_.index().viewRange(view_.time.start, view_.time.end);
}

DrawOutcome HkViewer::checkFile() {
    if (!displayed_) return DrawOutcome::NoFile;
    if (file_.coveredOnDisk()) return DrawOutcome::Drawn;
    // A file no longer covered on disk is logged and dropped, so later draws return NoFile until
    // the next load.
    files_.Log_File_Access_Error(kEndOfFileError, file_.path(), kOpReadFile, kDrawRoutine, false);
    drop();
    return DrawOutcome::FileChanged;
}

AxisTicks HkViewer::valueTicks(HkChart chart) const {
    const ValueRange& r = view_.value(chart);
    return valueAxisTicks(hkChartRule(chart).axis(), r.bottom, r.top);
}

DrawOutcome HkViewer::drawChart(HkChart chart, const ChartGeometry& geometry, CurveSink& sink) {
    const DrawOutcome state = checkFile();
    if (state != DrawOutcome::Drawn) return state;
    // The y map uses the drawn range, the same range that hkZoomedView and hkValueAt measure
    // against.
    const ValueRange r = hkDrawnRange(view_, chart);
    const LinearMap y = yMapOf(ValueScale{r.bottom, r.top, geometry});
    const uint32_t n = file_.frequencyCount();
    std::vector<CurveSeries> series;
    // Curve numbers: pressure has curve 0 only; temperature has the environment at 0 and the
    // receivers at 1..n; stability has 1..n with no curve 0.
    switch (chart) {
    case HkChart::Pressure: series.push_back({0, file_.fieldOffset(RecordFieldId::Pressure), y}); break;
    case HkChart::Temperature:
        series.push_back({0, file_.fieldOffset(RecordFieldId::EnvironmentTemperature), y});
        for (uint32_t k = 0; k < n; ++k)
            series.push_back({int(k + 1), file_.fieldOffset(RecordFieldId::ReceiverTemperatures, k), y});
        break;
    case HkChart::Stability:
        for (uint32_t k = 0; k < n; ++k)
            series.push_back({int(k + 1), file_.fieldOffset(RecordFieldId::Stabilities, k), y});
        break;
    }
    const RecordRange range = viewRecords();
    const LinearMap x = xMapOf(TimeScale{view_.time.start, view_.time.end, geometry});
    const ColumnRuns* runs = runs_.runsFor(file_.records(), range, x, file_.summary());
    // If no runs are available or drawRunCurves fails, the records are drawn directly, one point
    // per record, helped by the block summary; the result of drawCurves is not checked, so Drawn
    // is returned even when series were skipped.
    if (!runs || !drawRunCurves(file_.records(), *runs, series, plotClipOf(geometry), sink))
        drawCurves(file_.records(), range, x, SubSampling{}, series, plotClipOf(geometry), sink, &file_.summary());
    return DrawOutcome::Drawn;
}

DrawOutcome HkViewer::drawRain(const ChartGeometry& geometry, StripSink& sink) {
    const DrawOutcome state = checkFile();
    if (state != DrawOutcome::Drawn) return state;
    const RecordRange range = viewRecords();
    const LinearMap x = xMapOf(TimeScale{view_.time.start, view_.time.end, geometry});
    const uint64_t flagOffset = file_.fieldOffset(RecordFieldId::RainFlag);
    const int64_t flagValue = BlockSummary::valueIndexAt(flagOffset, file_.summary().values());
    // Column runs are used for the strip only when the rain flag has a value index in the summary;
    // a negative index sends the strip to drawRainStrip over the records.
    const ColumnRuns* runs = flagValue >= 0 ? runs_.runsFor(file_.records(), range, x, file_.summary()) : nullptr;
    if (runs)
        drawRunRainStrip(*runs, uint32_t(flagValue), plotClipOf(geometry), sink);
    else
        drawRainStrip(file_.records(), range, x, flagOffset, plotClipOf(geometry), sink, &file_.summary());
    return DrawOutcome::Drawn;
}

} // namespace kalto
