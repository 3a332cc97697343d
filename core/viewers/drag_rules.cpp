/*
 * Turns mouse drags, given in pixels, into view ranges: a rubber band becomes an optional zoom of
 * the time and value ranges, and a move becomes a shifted view. Both go from pixels to ranges
 * through the chart's TimeScale and ValueScale, and moveView relies on shiftWithinFile to keep the
 * time span inside the file.
 */
#include "viewers/drag_rules.h"

#include <algorithm>
#include <cstdlib>

namespace kalto {

std::optional<DragZoom> evaluateRubberBand(const TimeScale& time, const ValueScale& value, PixelPoint a,
                                           PixelPoint b, ZoomThresholds thresholds) {
    // Width and height must both exceed kMinimumBandPixels, so a 100 by 5 pixel band returns
    // nullopt.
    if (std::abs(b.x - a.x) <= kMinimumBandPixels || std::abs(b.y - a.y) <= kMinimumBandPixels)
        return std::nullopt;
    DragZoom zoom;
    // Taking the smaller and larger corner makes the result the same for every drag direction.
    const double t0 = time.timeAt(std::min(a.x, b.x));
    const double t1 = time.timeAt(std::max(a.x, b.x));
    // A zoom with neither range set is still returned, since the band passed the size test.
    if (t1 - t0 > thresholds.seconds) zoom.time = TimeRange{t0, t1};
    // The lower edge on screen is the bottom of the value range.
    const double v0 = value.valueAt(std::max(a.y, b.y));
    const double v1 = value.valueAt(std::min(a.y, b.y));
    if (v1 - v0 > thresholds.value) zoom.value = ValueRange{v0, v1};
    return zoom;
}

TimeRange shiftWithinFile(TimeRange range, double shift, double fileFirst, double fileLast) {
    const double span = range.end - range.start;
    TimeRange moved{range.start + shift, range.end + shift};
    // The order matters: for file 0..100 and span 150 shifted by 10, {10,160} becomes {-50,100} at
    // the end clamp, and the last step below restores {0,150}.
    if (moved.start < fileFirst) moved = {fileFirst, fileFirst + span};
    if (moved.end > fileLast) moved = {fileLast - span, fileLast};
    // A view wider than the file cannot stay inside it; it starts at the file's start.
    if (moved.start < fileFirst) moved = {fileFirst, fileFirst + span};
    return moved;
}

MovedView moveView(const TimeScale& time, const ValueScale& value, PixelPoint pickUp, PixelPoint putDown,
                   double fileFirst, double fileLast) {
    const double shift = (pickUp.x - putDown.x) * time.secondsPerPixel();
    const double lift = (putDown.y - pickUp.y) * value.unitsPerPixel();
    MovedView out;
    out.time = shiftWithinFile({time.start, time.end}, shift, fileFirst, fileLast);
    // Unlike time, the value range is moved without any clamping.
    out.value = {value.bottom + lift, value.top + lift};
    return out;
}

} // namespace kalto
