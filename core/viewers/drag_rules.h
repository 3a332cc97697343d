#pragma once
// What a rubber band or a move does to a chart's view, in pixels in and ranges out.
#include <optional>
#include "viewers/chart_geometry.h"

namespace kalto {

struct TimeRange {
    double start = 0;
    double end = 0;
    bool operator==(const TimeRange&) const = default;
};

struct ValueRange {
    double bottom = 0;
    double top = 0;
    bool operator==(const ValueRange&) const = default;
};

// A dragged range replaces the view's range only when it spans more than these.
struct ZoomThresholds {
    double seconds = 0;
    double value = 0;
};

// A rubber band is a zoom only when it is wider and higher than this many pixels.
inline constexpr int kMinimumBandPixels = 5;

struct DragZoom {
    std::optional<TimeRange> time;   // set when the dragged time span passes its threshold
    std::optional<ValueRange> value; // set when the dragged value span passes its threshold
};

// nullopt when the band is too small to count; otherwise the ranges it replaces (maybe
// none, in which case the caller still records the unchanged view as a new level).
std::optional<DragZoom> evaluateRubberBand(const TimeScale& time, const ValueScale& value, PixelPoint a,
                                           PixelPoint b, ZoomThresholds thresholds);

// The view picked up at `pickUp` and put down at `putDown`: the times shift against the
// mouse, the values with it. In time the view is kept inside [fileFirst, fileLast]
// with its span unchanged.
struct MovedView {
    TimeRange time;
    ValueRange value;
};
MovedView moveView(const TimeScale& time, const ValueScale& value, PixelPoint pickUp, PixelPoint putDown,
                   double fileFirst, double fileLast);

// Shifts a time range by `shift` seconds and stops it at the file's ends.
TimeRange shiftWithinFile(TimeRange range, double shift, double fileFirst, double fileLast);

} // namespace kalto
