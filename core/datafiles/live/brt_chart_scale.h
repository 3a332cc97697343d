#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "datafiles/live/vertical_scale.h"

namespace kalto {

struct TemperatureAxis {
    float bottom = 0.0f;
    float top = 200.0f;
    bool operator==(const TemperatureAxis&) const = default;
};

constexpr std::array<int, 28> kBrtAxisTops{2,   5,   10,  15,  20,  25,  30,  35,  40,  50,  60,  70,  80,  100,
                                           120, 150, 170, 200, 230, 260, 300, 350, 400, 450, 500, 600, 700, 800};
// The first axis top not below the highest temperature seen; 800 beyond.
int brtAxisTopFor(int highestSeen);

// Angles share the chart on an axis of their own.
constexpr float kAngleAxisBottom = -90.0f;
constexpr float kAngleAxisTop = 370.0f;

// Drags refused as zooms: not wider and higher than this many pixels, or not spanning
// more than this many kelvin.
constexpr double kZoomMinPixels = 5.0;
constexpr double kZoomMinKelvin = 3.0;
constexpr int kZoomLevels = 100;

// Temperature axis of the brightness temperature chart: follows the highest temperature
// seen while not zoomed; zooms keep a stack whose entry 0 is the unzoomed axis.
class BrtChartScale {
public:
    void reset();

    // Notes the ring values of the sample just stored (after the validity fallback);
    // true when the axis changed and the whole chart must be drawn again.
    bool noteSample(std::span<const float> temperatures);

    enum class ZoomResult { Zoomed, TooSmall, NoSamples, TooNarrow, StackFull };
    // `scale` maps the current axis onto the chart rows.
    ZoomResult zoom(const DragRect& drag, const VerticalScale& scale, bool haveSamples);
    // One level back; false at depth 0.
    bool zoomOut();

    TemperatureAxis axis() const { return axis_; }
    int highestSeen() const { return highest_; }
    int depth() const { return depth_; }
    bool zoomed() const { return depth_ > 0; }
    bool zoomOutEnabled() const { return depth_ > 0; }

private:
    TemperatureAxis axis_;
    int highest_ = 0;
    int depth_ = 0;
    std::array<TemperatureAxis, kZoomLevels> stack_{};
};

} // namespace kalto
