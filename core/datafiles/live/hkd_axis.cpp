#include "datafiles/live/hkd_axis.h"

#include <cmath>

#include "common/cformat.h"

namespace kalto {

std::vector<double> ValueAxis::ticks() const {
    std::vector<double> out;
    if (!(step > 0.0)) return out;
    // A tick may sit a rounding error above high; it still belongs to the axis.
    const double limit = high + step * 1e-6;
    for (int i = 0; i < 1000; ++i) {
        const double tick = firstTick + i * step;
        if (tick > limit) break;
        out.push_back(tick);
    }
    return out;
}

double hkdTickStep(double wanted) {
    for (double step : kHkdTickSteps)
        if (step >= wanted) return step;
    return kHkdTickSteps.back();
}

double hkdFirstTick(double low, double step) {
    const double below = std::floor(low / step) * step;
    // low / step may round just under a whole multiple.
    const double nearest = std::round(low / step) * step;
    if (std::fabs(low - nearest) <= 1e-9 * step) return nearest;
    return low - below < 0.02 * step ? below : below + step;
}

ValueAxis hkdAxis(HkdChart chart, double low, double high) {
    const HkdChartInfo& info = kHkdCharts[static_cast<int>(chart)];
    double margin = 0.0;
    if (high - low >= 0.01 && low >= -0.1) {
        // The extremes of the values are drawn inside the plot, not on its frame.
        margin = kHkdAxisMargin * (high - low);
    } else {
        const bool narrowValuesBeyond =
            low <= high && low >= -0.1 && (low < info.fallbackLow || high > info.fallbackHigh);
        const double centre = (low + high) / 2.0;
        low = narrowValuesBeyond ? centre - info.spanAroundValues / 2.0 : info.fallbackLow;
        high = narrowValuesBeyond ? centre + info.spanAroundValues / 2.0 : info.fallbackHigh;
    }
    ValueAxis axis;
    axis.step = hkdTickStep((high - low) / 6.0);
    axis.low = low - margin;
    axis.high = high + margin;
    axis.firstTick = hkdFirstTick(axis.low, axis.step);
    return axis;
}

std::string hkdTickLabel(double value, double step) {
    if (step >= 0.1 - 1e-9) return cformat("%6.1f", value);
    return cformat(step >= 0.01 - 1e-12 ? "%6.2f" : "%6.3f", value);
}

} // namespace kalto
