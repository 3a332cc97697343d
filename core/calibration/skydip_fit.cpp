/*
 * Builds the data for one channel's sky-tip fit plot from a calibration record: captions from its
 * time, status and fit quality, one point per airmass, an optional fit line, and axis ranges that
 * enclose all of these. Points and line are built first because the range pass reads them. The
 * ranges are widened last, so nothing drawn sits on an axis edge.
 */
#include "calibration/skydip_fit.h"

#include <algorithm>
#include <cmath>

#include "calibration/cal_texts.h"
#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

void widenByTenPercent(double& low, double& high) {
    // A span that is empty or reversed is first opened by a tenth of |low|, at least 0.5 per side.
    // For example, low = high = 2 becomes [1.5, 2.5], and the margin of 0.1 then gives [1.4, 2.6].
    if (!(high > low)) {
        const double half = std::max(std::fabs(low) * 0.1, 0.5);
        low -= half;
        high += half;
    }
    const double margin = (high - low) * 0.1;
    low -= margin;
    high += margin;
}

SkyDipFitView skyDipFitView(const SkyTipRecord& record, int channel, const CalLogHeader& header, bool circular) {
    SkyDipFitView v;
    // An out-of-range channel is clamped to 0..15 rather than rejected, so every per-channel index
    // below stays inside the record's arrays.
    channel = std::clamp(channel, 0, kSkyTipMaxChannels - 1);
    const CalendarTime t = decodeTimestamp(record.time);
    v.dateTimeText = cformat(" %02d|%02d|%04d   %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
    const int32_t status = record.status[channel];
    v.statusText = status == kSkyTipSuccess ? " SUCCESS" : " FAILED";
    v.linCorrText = cformat(" %8.6f", record.linearCorrelation[channel]);
    v.chiText = cformat(" %8.6f", record.chi2[channel]);
    v.channelText = calChannelText(header.frequencies[std::min(channel / 2, kSkyTipMaxReceivers - 1)], channel, circular);

    // The clamp to 0..19 means any stored count reads at most the 19 airmass and opacity places.
    const int k = std::clamp(record.airmassPoints, 0, kSkyTipMaxAirmass);
    v.fitted = status != kSkyTipInterference;
    v.yAxisTitle = v.fitted ? "Tau * 1000" : "Detector Voltage [mV]";
    const SkyTipChannelFit& fit = record.fits[channel];
    for (int i = 0; i < k; ++i) {
        const double value = v.fitted ? fit.opacities[i] * 1000.0 : record.voltages[channel][i] * 1000.0;
        v.points.push_back({record.airmass[i], value});
    }
    if (v.fitted && k > 0) {
        // The line is intercept + slope * airmass, scaled like the points: intercept 0.01 and
        // slope 0.05 at airmass 2 give 110.
        auto line = [&fit](double airmass) { return (fit.intercept + fit.slope * airmass) * 1000.0; };
        v.hasLine = true;
        v.lineFrom = {record.airmass[0], line(record.airmass[0])};
        v.lineTo = {record.airmass[k - 1], line(record.airmass[k - 1])};
    }
    // With no points, the default ranges 0..1 are returned without widening.
    if (v.points.empty()) return v;
    v.xMin = v.xMax = v.points.front().airmass;
    v.yMin = v.yMax = v.points.front().value;
    auto include = [&v](const FitPoint& p) {
        v.xMin = std::min(v.xMin, p.airmass);
        v.xMax = std::max(v.xMax, p.airmass);
        v.yMin = std::min(v.yMin, p.value);
        v.yMax = std::max(v.yMax, p.value);
    };
    for (const FitPoint& p : v.points) include(p);
    // The fit line is plotted too, so it stays inside the axes.
    if (v.hasLine) {
        include(v.lineFrom);
        include(v.lineTo);
    }
    widenByTenPercent(v.xMin, v.xMax);
    widenByTenPercent(v.yMin, v.yMax);
    return v;
}

} // namespace kalto
