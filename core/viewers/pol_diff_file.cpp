/*
 * Loads a BRT or TRK file through the open step and a ViewedFile, then turns the records of a time
 * frame into polarisation-difference curves. picture finds the records the viewer draws and lays
 * them out as samples: one per record, or one per kept sub-sample. It marks recording pauses once
 * for all curves. Then, per frequency, it splits the samples into runs at holes and pauses,
 * reduces each run to pixel columns and widens the axis to every value it meets.
 */
#include "viewers/pol_diff_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "datafiles/live/live_history.h"
#include "datafiles/live/recording_gap.h"
#include "fileio/files.h"
#include "viewers/bt_view.h"
#include "viewers/chart_geometry.h"

namespace kalto {

// If either temperature falls outside the chart's accepted range, the result is NaN; otherwise it
// is second minus first.
float polDiffOfPair(float first, float second) {
    if (!kChartTemperatureRange.accepts(first) || !kChartTemperatureRange.accepts(second))
        return std::numeric_limits<float>::quiet_NaN();
    return second - first;
}

double PolDiffFrame::xOf(double t) const { return left + (t - start) * (width - left) / usableSpan(start, end); }

bool PolDiffFile::load(Files& files, const std::string& path) {
    // A failed load leaves the object closed, so state() reports NoFile.
    close();
    if (!Test_For_BT_File(files, path)) return false;
    BtFileInfo info;
    if (!Open_BT_File(files, path, info)) return false;
    // Reopening checks the header once more against the N and n that Open_BT_File read.
    if (!file_.open(path, info.kind, info.count, info.frequencyCount)) return false;
    info_ = std::move(info);
    path_ = path;
    loaded_ = true;
    return true;
}

void PolDiffFile::close() {
    file_.close();
    info_ = BtFileInfo{};
    path_.clear();
    loaded_ = false;
}

PolDiffFileState PolDiffFile::state() const {
    if (!loaded_) return PolDiffFileState::NoFile;
    if (file_.frequencyCount() == 0) return PolDiffFileState::NoPairs;
    return PolDiffFileState::Shown;
}

namespace {

// The samples of a view: one per BRT record, or every step-th sub-sample of each TRK
// record; sample i of the view lies in record first + i / perRecord.
struct ViewSamples {
    const RecordSpan& records;
    uint64_t first = 0;
    uint32_t perRecord = 1;
    uint64_t strideBytes = 0;
    double spacing = 0;

    // Sample i maps to record first + i / perRecord and sub-sample i % perRecord. With perRecord
    // 10, sample 23 is sub-sample 3 of record first+2.
    uint64_t record(int64_t i) const { return first + uint64_t(i) / perRecord; }
    uint32_t sub(int64_t i) const { return uint32_t(uint64_t(i) % perRecord); }
    double time(int64_t i) const { return records.time(record(i)) + sub(i) * spacing; }
    float value(int64_t i, uint64_t offset) const { return records.value(record(i), offset + sub(i) * strideBytes); }
};

} // namespace

PolDiffPicture PolDiffFile::picture(const PolDiffFrame& frame, uint32_t subSampleStep) const {
    PolDiffPicture picture;
    picture.state = state();
    if (picture.state != PolDiffFileState::Shown) return picture;
    const RecordRange range = file_.index().viewRange(frame.start, frame.end);
    if (range.size() == 0) {
        picture.state = PolDiffFileState::NoSamples;
        return picture;
    }

    const bool track = info_.kind == DataFileKind::TRK;
    const uint32_t n = file_.frequencyCount();
    // A step of 0 becomes 1, and a step above kTrackSubSamples becomes kTrackSubSamples.
    const uint32_t step = std::clamp<uint32_t>(subSampleStep, 1, kTrackSubSamples);
    ViewSamples samples{file_.records(), range.first};
    if (track) {
        // Integer division drops sub-samples that do not fill a whole step at the end of a record.
        samples.perRecord = kTrackSubSamples / step;
        // Each sub-sample holds two floats per frequency. With 4 frequencies and step 2, moving to
        // the next kept sub-sample skips 2*2*4*4 = 64 bytes.
        samples.strideBytes = uint64_t(step) * 2 * n * sizeof(float);
        samples.spacing = step * kTrackSubSampleSpacing;
    }
    const int64_t count = int64_t(range.size() * samples.perRecord);
    const RecordFieldId field = track ? RecordFieldId::SubSamples : RecordFieldId::Temperatures;

    // Pauses in the recording, shared by every curve.
    std::vector<char> pause(size_t(count), 0);
    const auto timeAt = [&samples](int64_t i) { return samples.time(i); };
    // Computed once from sample times only, since a pause breaks every frequency's curve at the
    // same sample.
    for (int64_t i = 0; i < count; ++i) pause[size_t(i)] = startsNewLine(int64_t{0}, i, timeAt);

    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    picture.curves.resize(n);
    std::vector<CurvePoint> reduced;
    for (uint32_t r = 0; r < n; ++r) {
        const uint64_t firstPol = file_.fieldOffset(field, 2 * r);
        const uint64_t secondPol = file_.fieldOffset(field, 2 * r + 1);
        const auto pdAt = [&](int64_t i) { return polDiffOfPair(samples.value(i, firstPol), samples.value(i, secondPol)); };
        std::vector<PolDiffRun>& runs = picture.curves[r];
        const auto endRun = [&](int64_t from, int64_t to) {
            reduceToColumns(
                from, to, [&](int64_t i) { return frame.xOf(samples.time(i)); }, pdAt, reduced);
            runs.push_back(reduced);
        };
        // -1 means no run is open.
        int64_t runFrom = -1;
        for (int64_t i = 0; i < count; ++i) {
            const float pd = pdAt(i);
            const bool hole = std::isnan(pd);
            // A pause closes the run before it, and a valid value at the pause sample then opens a
            // new run.
            if (runFrom >= 0 && (hole || pause[size_t(i)])) {
                endRun(runFrom, i - 1);
                runFrom = -1;
            }
            if (hole) continue;
            lo = std::min(lo, pd);
            hi = std::max(hi, pd);
            if (runFrom < 0) runFrom = i;
        }
        // Closes the run still open at the last sample.
        if (runFrom >= 0) endRun(runFrom, count - 1);
    }
    // lo <= hi holds only when some value was seen; otherwise the axis keeps its default range.
    if (lo <= hi) {
        picture.axis.bottom = lo - kPolDiffMargin;
        picture.axis.top = hi + kPolDiffMargin;
        picture.axis.span = picture.axis.top - picture.axis.bottom;
    }
    return picture;
}

std::string polDiffStateText(PolDiffFileState state) {
    switch (state) {
    case PolDiffFileState::NoFile: return "No file: show a brightness temperature file in the viewer first.";
    case PolDiffFileState::NoPairs: return "No polarisation pairs: the file holds no frequency.";
    case PolDiffFileState::NoSamples: return "No samples in the time range shown.";
    // Shown has no message because curves are drawn instead.
    case PolDiffFileState::Shown: return {};
    }
    return {};
}

} // namespace kalto
