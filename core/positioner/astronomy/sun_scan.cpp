/*
 * Picks the step and point count for a scan span, decides whether a scan may start, supplies the
 * window's texts, and collects the radiometer's reported points into fixed tables. start clears
 * every table and must run before the takePoint calls of a new scan. takePoint fills one row per
 * reported index and marks it received. plot and misalignment then read channel 2 * receiver of
 * those rows. misalignment compares the angle at the strongest value with the angle that point
 * would have on an even sweep of the geometry's step.
 */
#include "positioner/astronomy/sun_scan.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "common/cformat.h"

namespace kalto::astro {

namespace {
// The number of degrees leads each item; the trailing blanks differ between items and are part of
// the shown text.
constexpr std::string_view kSpanItems[] = {
    "      2\u00b0",       "      5\u00b0",       "     10\u00b0     ", "     15\u00b0     ",
    "     20\u00b0     ", "     25\u00b0     ", "     30\u00b0     ", "     35\u00b0     ",
    "     40\u00b0     ", "     45\u00b0     ", "     50\u00b0     ", "     55\u00b0     ",
    "     60\u00b0     ", "     65\u00b0     ", "     70\u00b0  ",
};

// Smallest span of each step, widest first.
struct StepRule {
    float fromSpan;
    float step;
};
// The first rule whose fromSpan the span reaches wins, so the order must stay widest first; a span
// of 12 skips 15 and stops at 10, giving 0.3.
constexpr StepRule kStepRules[] = {{15.0f, 0.5f}, {10.0f, 0.3f}, {5.0f, 0.2f}, {0.0f, 0.1f}};

constexpr ScanModeTexts kModeTexts[] = {
    {"Adjust Azimuth", "Azi. Span :", "(Real Azimuth -- Pos. Azimuth)", "&Elevation"},
    {"Adjust Elevation", "Elev. Span:", "(Real Elevat. -- Pos. Elevat.)", "&Azimuth"},
};
} // namespace

std::span<const std::string_view> spanItems() { return kSpanItems; }

ScanGeometry scanGeometry(float span) {
    // Starting from the finest step means a span that reaches no rule, such as a negative one or
    // NaN, still gets 0.1.
    float step = kStepRules[std::size(kStepRules) - 1].step;
    // Worked example: span 5 fails 15 and 10 and matches 5, so the step is 0.2 and the point count
    // is floor(25 + 1 + 1e-4) = 26; span 70 gives step 0.5 and 141 points.
    for (const auto& rule : kStepRules) {
        if (span >= rule.fromSpan) {
            step = rule.step;
            break;
        }
    }
    // A hair of tolerance: in float steps 5 / 0.2f and 2 / 0.1f come out just below 25 and 20.
    return {span, step, static_cast<int32_t>(std::floor(span / step + 1 + 1e-4f))};
}

// The checks run in the order connection, elevation, positioner, so only the first failing one is
// reported. Written as !(x > min), an elevation of exactly 5 degrees or NaN refuses too.
std::string scanRefusal(bool connected, double sunElevation, bool positionerPresent) {
    if (!connected) return "Not connected to radiometer!| |No Connection";
    if (!(sunElevation > kMinScanSunElevation))
        return "The sun's elevation angle is too low for scanning.|Operation aborted...|Sun out of Range";
    if (!positionerPresent) return "No positioner found!| |No Positioner";
    return {};
}

// The enum values 0 and 1 index kModeTexts directly, so the table rows must stay in Azimuth,
// Elevation order.
const ScanModeTexts& scanModeTexts(ScanMode mode) { return kModeTexts[static_cast<int>(mode)]; }

std::string misalignmentText(ScanMode mode, float m) {
    // Only a value below zero counts as negative, so 0 and -0.0 both take the CCW or "dwn" text.
    const bool negative = m < 0;
    if (mode == ScanMode::Azimuth) return cformat(negative ? " %6.2f\u00b0 (turn CW)" : " %6.2f\u00b0 (turn CCW)", m);
    return cformat(negative ? " %6.2f\u00b0 (turn up)" : " %6.2f\u00b0 (turn dwn)", m);
}

// Every table is cleared so that points of an earlier scan cannot show up in plot or misalignment.
void SunScan::start(ScanMode mode, const ScanGeometry& geometry) {
    mode_ = mode;
    geometry_ = geometry;
    lastIndex_ = -1;
    angles_.fill(0);
    for (auto& row : values_) row.fill(0);
    received_.fill(false);
}

bool SunScan::takePoint(int32_t index, float angle, std::span<const float> values) {
    // A refused point changes nothing, neither the tables nor lastIndex_.
    if (index < 0 || index >= kMaxScanPoints || values.size() > kMaxScanValues) return false;
    angles_[index] = angle;
    auto& row = values_[index];
    // The row is zeroed first, so a point with fewer values than a row holds leaves the unused
    // channels at 0 rather than at an earlier point's values.
    row.fill(0);
    std::copy(values.begin(), values.end(), row.begin());
    received_[index] = true;
    lastIndex_ = index;
    return true;
}

std::vector<ScanPlotPoint> SunScan::plot(int receiver) const {
    std::vector<ScanPlotPoint> points;
    // Receiver 5 reads channel 10; receiver 6 would need channel 12, which is past the row, so it
    // gets an empty list.
    const int channel = 2 * receiver;
    if (channel < 0 || channel >= kMaxScanValues) return points;
    for (int i = 0; i < kMaxScanPoints; ++i)
        if (received_[i]) points.push_back({angles_[i], values_[i][channel]});
    return points;
}

std::optional<float> SunScan::misalignment(int receiver) const {
    const int channel = 2 * receiver;
    if (channel < 0 || channel >= kMaxScanValues) return std::nullopt;
    // Only the first geometry_.points rows are searched, capped at the table size. Rows never
    // received are still zero, so they never win.
    const int points = std::min<int32_t>(geometry_.points, kMaxScanPoints);
    float largest = 0;
    int imax = -1;
    for (int i = 0; i < points; ++i) {
        // The strict comparison against a start of 0 keeps the first of equal maxima and leaves
        // imax at -1 when no value is above 0.
        if (values_[i][channel] > largest) {
            largest = values_[i][channel];
            imax = i;
        }
    }
    if (imax < 0) return std::nullopt;
    // Expected angle = angles_[0] - span / 2 + imax * step. For example, span 10, step 0.3,
    // angles_[0] 100 and imax 20 give 100 - 5 + 6 = 101; a real angle of 101.4 then yields 0.4.
    return angles_[imax] - (angles_[0] - geometry_.span / 2 + imax * geometry_.step);
}

} // namespace kalto::astro
