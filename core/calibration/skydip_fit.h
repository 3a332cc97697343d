#pragma once
#include <string>
#include <vector>

#include "calibration/cal_log_layout.h"
#include "calibration/skytip_record.h"

namespace kalto {

struct FitPoint {
    double airmass;
    double value;
};

// What the "Sky Tipping Fit" window shows for one calibration of one channel.
struct SkyDipFitView {
    std::string dateTimeText;    // " %02d|%02d|%04d   %02d:%02d:%02d"
    std::string statusText;      // " SUCCESS" for status 2, otherwise " FAILED"
    std::string linCorrText;     // " %8.6f"
    std::string chiText;         // " %8.6f"
    std::string channelText;
    std::string xAxisTitle = "Airmass";
    std::string yAxisTitle;      // "Tau * 1000" or "Detector Voltage [mV]"
    bool fitted = false;         // status != 0: opacities and the fit line
    std::vector<FitPoint> points;
    bool hasLine = false;        // dotted, from the first to the last airmass point
    FitPoint lineFrom{0, 0};
    FitPoint lineTo{0, 0};
    // Ranges of the plotted values and airmass points, widened by 10 % of their span.
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
};

// Widens [low, high] by 10 % of its span on both sides; an empty span is opened around
// its value first.
void widenByTenPercent(double& low, double& high);

SkyDipFitView skyDipFitView(const SkyTipRecord& record, int channel, const CalLogHeader& header, bool circular);

} // namespace kalto
