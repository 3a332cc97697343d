/*
 * Converts between chart spans and their selector text, and maps sample times to pixel columns and
 * back through a TimeWindow of start, end and span in seconds.
 */
#include "datafiles/live/time_window.h"

#include <cmath>

#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

std::string windowSpanText(int span) { return cformat("%d s", span); }

int windowSpanFromText(std::string_view text) {
    const int span = leadingInt(text);
    // A zero, negative or missing leading number falls back to the first span, 100.
    return span > 0 ? span : kWindowSpans.front();
}

void TimeWindow::startAt(int64_t time, int32_t newSpan) {
    span = newSpan > 0 ? newSpan : kWindowSpans.front();
    start = time;
    end = time + span;
}

void TimeWindow::scrollTo(double newest, double oldest) {
    // Example: span 100 and newest 950.7 give end 950 + 20 = 970 and start 870; with oldest 900,
    // start moves to 900 and end to 1000.
    end = static_cast<int64_t>(std::floor(newest)) + span / 5;
    start = end - span;
    const int64_t first = static_cast<int64_t>(std::floor(oldest));
    if (static_cast<double>(start) < oldest) {
        start = first;
        end = start + span;
    }
}

double TimeWindow::xOf(double time, int width) const {
    return kChartLeftMargin + (time - static_cast<double>(start)) * (width - kChartLeftMargin) / span;
}

double TimeWindow::timeAtX(double x, int width) const {
    const int plot = width - kChartLeftMargin;
    // A chart no wider than the margin has no plot, so every x maps to the start.
    if (plot <= 0) return static_cast<double>(start);
    return static_cast<double>(start) + (x - kChartLeftMargin) * span / plot;
}

} // namespace kalto
