#pragma once
// The brightness temperature viewer's view and its rules.
#include <cstdint>
#include <span>
#include "viewers/drag_rules.h"

namespace kalto {

struct BtView {
    double start = 0;
    double end = 7400;
    double bottom = 0;
    double top = 100;
    bool operator==(const BtView&) const = default;
};

// Before any file is loaded.
inline constexpr BtView kEmptyBtView{0, 7400, 0, 100};

// A rubber band on the temperature chart changes a range only beyond 5 s and 1 K.
inline constexpr ZoomThresholds kBtZoomThresholds{5.0, 1.0};

// TRK files: the record's 100 sub-samples lie 0.01 s apart; the resolution chooses how
// many of them are drawn.
struct TrackResolution {
    const char* text;
    uint32_t subSampleStep; // draw sub-samples 0, step, 2*step, ...
};
std::span<const TrackResolution> trackResolutions(); // 0.01, 0.10, 1.00 s
// The resolution a newly displayed file starts with ("   1.00 sec").
inline constexpr size_t kDefaultTrackResolution = 2;
inline constexpr double kTrackSubSampleSpacing = 0.01;

// The view after a rubber band from a to b; nullopt when the band is too small.
std::optional<BtView> btZoomedView(const BtView& view, const ChartGeometry& chart, PixelPoint a, PixelPoint b);
// The view moved from pick-up to put-down, kept inside the file's time range.
BtView btMovedView(const BtView& view, const ChartGeometry& chart, PixelPoint pickUp, PixelPoint putDown,
                   double fileFirst, double fileLast);

// The readouts at cursor height: temperature on the temperature scale, angle on the
// -90..370 degree scale of the same height.
double btTemperatureAt(const BtView& view, const ChartGeometry& chart, int y);
double btAngleAt(const ChartGeometry& chart, int y);

} // namespace kalto
