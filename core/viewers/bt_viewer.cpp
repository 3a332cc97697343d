/*
 * Holds the state of one brightness temperature viewer: the open file and its info, the view, its
 * zoom history, the track resolution, and the cached column runs. load resets everything and opens
 * a file; zoom, move and zoomOut change the view only through the zoom stack, so view_ always
 * equals the stack's current level. Each draw first calls checkFile, which drops the file when its
 * records are no longer covered on disk. Drawing prefers the cached column runs and falls back to
 * walking the records.
 */
#include "viewers/bt_viewer.h"

#include <vector>
#include "fileio/files.h"

namespace kalto {

namespace {
constexpr const char* kDrawRoutine = "BTDisp --> TBTDisp::Draw_BT_Curves";
constexpr int kEndOfFileError = 38;
} // namespace

DisplayOutcome BtViewer::load(const std::string& path) {
    // Resetting and dropping before any test means a failed load leaves nothing displayed and no
    // history beyond depth 0.
    zoom_.reset(view_);
    drop();
    if (!Test_For_BT_File(files_, path)) return DisplayOutcome::NotValid;
    BtFileInfo info;
    if (!Open_BT_File(files_, path, info)) return DisplayOutcome::Inconsistent;
    if (!file_.open(path, info.kind, info.count, info.frequencyCount)) return DisplayOutcome::Inconsistent;
    info_ = std::move(info);
    panels_ = filePanels(path, info_.count, info_.firstTime, info_.lastTime);
    resolution_ = kDefaultTrackResolution;
    // The full view spans the file's first to last time and its lowest to highest temperature.
    view_ = {double(info_.firstTime), double(info_.lastTime), info_.minimum, info_.maximum};
    // The second reset makes this full view depth 0, the level zoomOut cannot go past.
    zoom_.reset(view_);
    displayed_ = true;
    return DisplayOutcome::Shown;
}

void BtViewer::drop() {
    displayed_ = false;
    runs_.clear();
    file_.close();
}

bool BtViewer::zoom(const ChartGeometry& chart, PixelPoint a, PixelPoint b) {
    // A full stack or a band below the thresholds leaves the view and depth unchanged.
    if (!displayed_ || !zoom_.canPush()) return false;
    const auto next = btZoomedView(view_, chart, a, b);
    if (!next) return false;
    zoom_.push(*next);
    view_ = *next;
    return true;
}

bool BtViewer::move(const ChartGeometry& chart, PixelPoint pickUp, PixelPoint putDown) {
    if (!displayed_ || !zoom_.canPush()) return false;
    // The new view is pushed even when pick-up and put-down are the same point.
    const BtView next = btMovedView(view_, chart, pickUp, putDown, info_.firstTime, info_.lastTime);
    zoom_.push(next);
    view_ = next;
    return true;
}

bool BtViewer::zoomOut() {
    // pop fails at depth 0, so the view stays as it is.
    if (!displayed_ || !zoom_.pop()) return false;
    view_ = zoom_.current();
    return true;
}

void BtViewer::setResolution(size_t index) {
    // An index outside the resolution table is ignored and the current resolution is kept.
    if (index < trackResolutions().size()) resolution_ = index;
}

RecordRange BtViewer::viewRecords() const {
    if (!file_.isOpen()) return {};
    return file_.index().viewRange(view_.start, view_.end);
}

DrawOutcome BtViewer::checkFile() {
    if (!displayed_) return DrawOutcome::NoFile;
    if (file_.coveredOnDisk()) return DrawOutcome::Drawn;
    // The shrink is logged as read error 38 for the draw routine; dropping clears the runs and
    // closes the file, so later draws report NoFile.
    files_.Log_File_Access_Error(kEndOfFileError, file_.path(), kOpReadFile, kDrawRoutine, false);
    drop();
    return DrawOutcome::FileChanged;
}

DrawOutcome BtViewer::drawTemperatures(const ChartGeometry& chart, CurveSink& sink) {
    const DrawOutcome state = checkFile();
    if (state != DrawOutcome::Drawn) return state;
    const LinearMap y = yMapOf(ValueScale{view_.bottom, view_.top, chart});
    // Two channels per frequency, each drawn as its own curve with the channel index as curve
    // number.
    const uint32_t channels = 2 * file_.frequencyCount();
    SubSampling sampling;
    std::vector<CurveSeries> series;
    if (isTrack()) {
        const uint32_t step = trackResolutions()[resolution_].subSampleStep;
        // The stride implies that consecutive sub-samples of one channel lie channels * 4 bytes
        // apart. With 2 frequencies (4 channels) and step 10, points lie 160 bytes and 0.1 s
        // apart, kTrackSubSamples / 10 of them per record.
        sampling = {kTrackSubSamples / step, uint64_t(step) * channels * 4, step * kTrackSubSampleSpacing};
        for (uint32_t c = 0; c < channels; ++c)
            series.push_back({int(c), file_.fieldOffset(RecordFieldId::SubSamples, c), y});
    } else {
        // Non-track files draw one temperature per channel per record with the default sampling,
        // as the angle chart does.
        for (uint32_t c = 0; c < channels; ++c)
            series.push_back({int(c), file_.fieldOffset(RecordFieldId::Temperatures, c), y});
    }
    drawSeries(chart, sampling, series, sink);
    return DrawOutcome::Drawn;
}

DrawOutcome BtViewer::drawAngles(const ChartGeometry& chart, CurveSink& sink) {
    const DrawOutcome state = checkFile();
    if (state != DrawOutcome::Drawn) return state;
    const LinearMap y = yMapOf(ValueScale{kAngleBottom, kAngleTop, chart});
    const CurveSeries series[] = {{0, file_.fieldOffset(RecordFieldId::Elevation), y},
                                  {1, file_.fieldOffset(RecordFieldId::Azimuth), y}};
    drawSeries(chart, SubSampling{}, series, sink);
    return DrawOutcome::Drawn;
}

void BtViewer::drawSeries(const ChartGeometry& chart, const SubSampling& sampling, std::span<const CurveSeries> series,
                          CurveSink& sink) {
    const RecordRange range = viewRecords();
    const LinearMap x = xMapOf(TimeScale{view_.start, view_.end, chart});
    // Column runs hold one point per record, so sub-sampled track curves always walk the records.
    if (sampling.count == 1) {
        const ColumnRuns* runs = runs_.runsFor(file_.records(), range, x, file_.summary());
        // When the runs are missing (too many, or no summary) or a series is not a summarised
        // value, drawRunCurves draws nothing and the record walk draws the whole chart.
        if (runs && drawRunCurves(file_.records(), *runs, series, plotClipOf(chart), sink)) return;
    }
    drawCurves(file_.records(), range, x, sampling, series, plotClipOf(chart), sink, &file_.summary());
}

AxisTicks BtViewer::temperatureTicks(const ChartGeometry& chart) const {
    return temperatureAxisTicks(view_.bottom, view_.top, chart.height);
}

} // namespace kalto
