#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalto {

// Left band of every live chart kept for the value labels.
constexpr int kChartLeftMargin = 50;

// The window selector of the live charts: its items and the span each one means.
constexpr std::array<int, 10> kWindowSpans{100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000};
std::string windowSpanText(int span); // "100 s"
// The integer value at the start of the selected text; 100 when there is none.
int windowSpanFromText(std::string_view text);

// The time span a live chart shows. Horizontal position of a sample time t on a chart
// `width` pixels wide: x = 50 + (t - start) * (width - 50) / span.
struct TimeWindow {
    int32_t span = 100;
    int64_t start = 0;
    int64_t end = 100;

    void startAt(int64_t time, int32_t newSpan);
    // A sample beyond the end would be drawn right of the chart.
    bool isBeyond(double time) const { return time > static_cast<double>(end); }
    bool contains(double time) const { return time >= static_cast<double>(start) && time <= static_cast<double>(end); }
    // Scrolls so that `newest` stands at four fifths of the span: end = newest + span / 5,
    // start = end - span; a start before `oldest` (the oldest sample held) is moved up to
    // it and the window ends one span later.
    void scrollTo(double newest, double oldest);

    double xOf(double time, int width) const;
    double timeAtX(double x, int width) const;
};

} // namespace kalto
