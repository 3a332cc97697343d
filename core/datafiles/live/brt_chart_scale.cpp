/*
 * Keeps the temperature axis of the brightness temperature chart: noteSample raises the highest
 * ceiling seen and, while not zoomed, snaps the axis top to the next entry of kBrtAxisTops; zoom
 * pushes the current axis and applies the dragged range, and zoomOut pops it back.
 */
#include "datafiles/live/brt_chart_scale.h"

#include <algorithm>
#include <cmath>

namespace kalto {

int brtAxisTopFor(int highestSeen) {
    // A highest value of 47 gives 50, and 900 gives 800.
    for (int top : kBrtAxisTops)
        if (top >= highestSeen) return top;
    return kBrtAxisTops.back();
}

void BrtChartScale::reset() {
    axis_ = TemperatureAxis{};
    highest_ = 0;
    depth_ = 0;
}

bool BrtChartScale::noteSample(std::span<const float> temperatures) {
    for (float v : temperatures) {
        // Ring values lie in 0 .. 20000, so the floor fits an int.
        const int ceiling = static_cast<int>(std::floor(v + 1.0f));
        highest_ = std::max(highest_, ceiling);
    }
    const float candidate = static_cast<float>(brtAxisTopFor(highest_));
    // highest_ still rises while zoomed, so the first sample after zooming back to depth 0 moves
    // the axis to it.
    if (zoomed() || candidate == axis_.top) return false;
    axis_ = TemperatureAxis{0.0f, candidate};
    return true;
}

BrtChartScale::ZoomResult BrtChartScale::zoom(const DragRect& drag, const VerticalScale& scale, bool haveSamples) {
    if (drag.width() <= kZoomMinPixels || drag.height() <= kZoomMinPixels) return ZoomResult::TooSmall;
    if (!haveSamples) return ZoomResult::NoSamples;
    const double a = scale.valueAtY(drag.y0);
    const double b = scale.valueAtY(drag.y1);
    const double low = std::min(a, b), high = std::max(a, b);
    if (high - low <= kZoomMinKelvin) return ZoomResult::TooNarrow;
    // Entries 0 to 99 are used, which allows at most 99 zoom levels.
    if (depth_ + 1 >= kZoomLevels) return ZoomResult::StackFull;
    stack_[depth_] = axis_;
    ++depth_;
    axis_ = TemperatureAxis{static_cast<float>(low), static_cast<float>(high)};
    stack_[depth_] = axis_;
    return ZoomResult::Zoomed;
}

bool BrtChartScale::zoomOut() {
    if (depth_ == 0) return false;
    --depth_;
    axis_ = stack_[depth_];
    return true;
}

} // namespace kalto
