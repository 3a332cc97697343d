/*
 * Models the calibration inspection plot over one loaded log. load, setChannel and setQuantity
 * each reset the zoom stack to a base view fitted to all record times and the chosen channel's
 * values. views_ is a fixed stack of CalView indexed by depth_: zoom pushes a narrower view
 * computed through the current view's pixel mapping, and zoomOut steps back one level. series,
 * statusMarks, readoutAt and markAt all map through the view at the current depth. detailsLines
 * formats one record's per-channel fit results.
 */
#include "calibration/cal_inspection.h"

#include <algorithm>
#include <cmath>

#include "calibration/cal_texts.h"
#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

namespace {

// A single value (one record, or all alike) still needs a range to be drawn in: a
// tenth of the value either side, at least minimumHalfWidth. Times open by the fixed
// half width alone (a tenth of a time stamp would be years).
void openUp(double& low, double& high, double minimumHalfWidth, double relativeHalfWidth = 0.1) {
    // Only an empty or inverted range is widened. A lone gain of 0.02 gets a half width of
    // max(0.002, 1e-4) and becomes 0.018..0.022. A value of 0 with a 1.0 minimum becomes -1..1.
    if (high > low) return;
    const double centre = (low + high) / 2;
    const double half = std::max(std::fabs(centre) * relativeHalfWidth, minimumHalfWidth);
    low = centre - half;
    high = centre + half;
}

} // namespace

void CalInspection::load(CalLog log) {
    log_ = std::move(log);
    channel_ = 0;
    quantity_ = CalQuantity::Gain;
    depth_ = 0;
    // Resetting the depth discards zooms made on the previous log. Their views remain in the array
    // but cannot be reached until they are overwritten.
    views_[0] = baseView();
}

std::string CalInspection::channelText(int channel) const {
    // Two channels per receiver, so channel 5 is receiver 2. The clamp keeps an out-of-range
    // channel indexing a valid frequency.
    const int receiver = std::clamp(channel / 2, 0, kSkyTipMaxReceivers - 1);
    return calChannelText(log_.header.frequencies[receiver], channel, circular_);
}

std::vector<std::string> CalInspection::channelTexts() const {
    std::vector<std::string> texts;
    for (int c = 0; c < channelCount(); ++c) texts.push_back(channelText(c));
    return texts;
}

std::string CalInspection::recordCountText() const { return cformat("%d", recordCount()); }

std::string CalInspection::firstCalibrationText() const {
    if (log_.records.empty()) return {};
    // Records need not be in time order, so the earliest and latest are searched for rather than
    // taken from the ends.
    const auto it = std::min_element(log_.records.begin(), log_.records.end(),
                                     [](const SkyTipRecord& a, const SkyTipRecord& b) { return a.time < b.time; });
    return calTimeText(it->time);
}

std::string CalInspection::lastCalibrationText() const {
    if (log_.records.empty()) return {};
    const auto it = std::max_element(log_.records.begin(), log_.records.end(),
                                     [](const SkyTipRecord& a, const SkyTipRecord& b) { return a.time < b.time; });
    return calTimeText(it->time);
}

void CalInspection::setChannel(int channel) {
    // With no receivers the count is 0 and the channel stays 0.
    channel_ = std::clamp(channel, 0, std::max(0, channelCount() - 1));
    depth_ = 0;
    views_[0] = baseView();
}

void CalInspection::setQuantity(CalQuantity quantity) {
    quantity_ = quantity;
    depth_ = 0;
    views_[0] = baseView();
}

float CalInspection::valueOf(const SkyTipRecord& record, int channel, CalQuantity quantity) {
    switch (quantity) {
    case CalQuantity::Gain: return record.gain[channel];
    case CalQuantity::SystemTemperature: return record.systemTemperature[channel];
    case CalQuantity::NoiseTemperature: return record.noiseTemperature[channel];
    }
    // Reached only for a value outside the three enumerators.
    return 0.0f;
}

CalInspection::Bounds CalInspection::bounds(int channel, CalQuantity quantity) const {
    Bounds b;
    if (channel < 0 || channel >= channelCount()) return b;
    for (const SkyTipRecord& r : log_.records) {
        const float v = valueOf(r, channel, quantity);
        if (v < b.min) b.min = v;
        if (v > b.max) b.max = v;
    }
    // Without records, or for a channel out of range, the starting bounds of 1000 and 0 come back
    // unchanged.
    return b;
}

CalView CalInspection::baseView() const {
    CalView v;
    if (log_.records.empty()) return v;
    // Seeding both ends with the first record's time lets the loop run without sentinels.
    v.t0 = v.t1 = log_.records.front().time;
    for (const SkyTipRecord& r : log_.records) {
        v.t0 = std::min<double>(v.t0, r.time);
        v.t1 = std::max<double>(v.t1, r.time);
    }
    // Times get no relative width: a single timestamp t becomes t − 1800 .. t + 1800 seconds.
    openUp(v.t0, v.t1, 1800.0, 0.0);
    const Bounds b = bounds(channel_, quantity_);
    v.v0 = b.min;
    v.v1 = b.max;
    // Gain values are small (V/K), so their minimum half width is 1e-4. Temperatures get 1 K.
    openUp(v.v0, v.v1, quantity_ == CalQuantity::Gain ? 1e-4 : 1.0);
    return v;
}

std::vector<CalPlotPoint> CalInspection::series() const {
    std::vector<CalPlotPoint> points;
    // With no receivers channelCount is 0, and the series is empty.
    if (channel_ >= channelCount()) return points;
    for (int i = 0; i < recordCount(); ++i) {
        const SkyTipRecord& r = log_.records[i];
        points.push_back({i, static_cast<double>(r.time), valueOf(r, channel_, quantity_)});
    }
    return points;
}

std::optional<CalInspection::Readout> CalInspection::readoutAt(double x, double y, const CalPlotArea& area) const {
    // The readout inverts the view mapping: y gives the value, and x gives a time rounded to whole
    // seconds.
    if (recordCount() < 2 || !area.contains(x, y)) return std::nullopt;
    const CalView& v = view();
    const double value = v.valueAt(y, area);
    Readout r;
    r.value = quantity_ == CalQuantity::Gain ? cformat("%10.8f V/K", value) : cformat("%6.1f K", value);
    r.time = calTimeText(static_cast<int32_t>(std::lround(v.timeAt(x, area))));
    return r;
}

bool CalInspection::zoom(double x0, double y0, double x1, double y1, const CalPlotArea& area) {
    // Each side of the drag must exceed 5 pixels. The corners may come in any order because min
    // and max sort them out.
    if (std::fabs(x1 - x0) <= kZoomMinPixels || std::fabs(y1 - y0) <= kZoomMinPixels) return false;
    // The stack is full at depth 99, the last of the 100 slots, so no further zoom is pushed
    // there.
    if (log_.records.empty() || depth_ + 1 >= kZoomLevels) return false;
    const CalView& v = view();
    CalView next;
    next.t0 = v.timeAt(std::min(x0, x1), area);
    next.t1 = v.timeAt(std::max(x0, x1), area);
    // Screen y grows downward, so the larger y maps to the lower value v0.
    next.v0 = v.valueAt(std::max(y0, y1), area);
    next.v1 = v.valueAt(std::min(y0, y1), area);
    views_[++depth_] = next;
    return true;
}

bool CalInspection::zoomOut() {
    if (depth_ == 0) return false;
    --depth_;
    return true;
}

std::vector<CalStatusMark> CalInspection::statusMarks(const CalPlotArea& area) const {
    std::vector<CalStatusMark> marks;
    if (channel_ >= channelCount()) return marks;
    for (int i = 0; i < recordCount(); ++i) {
        const int32_t status = log_.records[i].status[channel_];
        // Records whose status equals kSkyTipInterference get no mark.
        if (status == kSkyTipInterference) continue;
        marks.push_back({i, view().xOf(log_.records[i].time, area), status});
    }
    return marks;
}

std::optional<int> CalInspection::markAt(double x, const CalPlotArea& area) const {
    std::optional<int> best;
    // Starts at the 4-pixel reach. Because the comparison is <=, a later mark at an equal distance
    // replaces an earlier one.
    double bestDistance = kMarkReach;
    for (const CalStatusMark& m : statusMarks(area)) {
        const double d = std::fabs(m.x - x);
        if (d <= bestDistance) {
            bestDistance = d;
            best = m.record;
        }
    }
    return best;
}

std::vector<std::string> CalInspection::detailsLines(int record) const {
    std::vector<std::string> lines;
    if (record < 0 || record >= recordCount()) return lines;
    const SkyTipRecord& r = log_.records[record];
    const CalendarTime t = decodeTimestamp(r.time);
    lines.push_back("Tip Curve Calibration Details:");
    lines.push_back(" ");
    // The date is written day|month|year, taken from the record's decoded time stamp.
    lines.push_back(cformat("Date: %02d|%02d|%04d    Time: %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                            t.second));
    lines.push_back(" ");
    lines.push_back("Chi^2 Values:");
    for (int c = 0; c < channelCount(); ++c)
        lines.push_back(channelText(c) + cformat(": %5.2f", r.chi2[c]) + calStatusSuffix(r.status[c]));
    lines.push_back(" ");
    lines.push_back("Linear Correlations:");
    for (int c = 0; c < channelCount(); ++c)
        lines.push_back(channelText(c) + cformat(": %8.6f", r.linearCorrelation[c]) + calStatusSuffix(r.status[c]));
    return lines;
}

} // namespace kalto
