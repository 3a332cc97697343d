/*
 * Holds the voltage monitor's fixed lists and turns typed fields, receiver choices and axis ranges
 * into clamped values, trace sets, tick positions and label texts. Tick steps come from fixed step
 * tables, giving a time axis about ten ticks and a vertical axis about five. ticksFrom then places
 * the multiples of the chosen step inside the visible range.
 */
#include "positioner/voltages/monitor_rules.h"

#include <algorithm>
#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

namespace {
constexpr std::array<int32_t, 16> kTimeSteps{1, 2, 5, 10, 20, 30, 60, 120, 300, 600, 1200, 1800, 3600, 7200, 18000, 36000};
constexpr int32_t kLongestTimeStep = 86400;
constexpr std::array<int32_t, 9> kVerticalSteps{1, 2, 5, 10, 20, 50, 100, 200, 500};
constexpr int32_t kLongestVerticalStep = 1000;

template <size_t N>
int32_t firstStepOf(const std::array<int32_t, N>& steps, double atLeast, int32_t otherwise) {
    // A need below 1 is raised to 1, so short spans still get the 1 step; when no table entry
    // reaches the need, the given fallback is returned.
    const double need = std::max(1.0, atLeast);
    for (int32_t s : steps)
        if (s >= need) return s;
    return otherwise;
}
} // namespace

std::string spanEntry(int index) {
    // The list right-aligns the numbers to six digits and pads the entry behind them by
    // one blank less: "    10 sec   ", "  1000 sec ", "100000 sec".
    const std::string number = cformat("%d", kTimeSpans[static_cast<size_t>(index)]);
    // The longest listed span has six digits, so lead is never negative for a listed span.
    const int lead = 6 - static_cast<int>(number.size());
    return std::string(static_cast<size_t>(lead), ' ') + number + " sec" +
           std::string(static_cast<size_t>(std::max(0, lead - 1)), ' ');
}

int readingsPerSampleAt(int integrationIndex) {
    // An out-of-range index is clamped to the first or last entry, and the reading count is the
    // entry's leading integer: index 3 ("10 sec") gives 10.
    const int i = std::clamp(integrationIndex, 0, static_cast<int>(kIntegrationTimes.size()) - 1);
    return leadingInt(kIntegrationTimes[static_cast<size_t>(i)]);
}

// For 300 s, 250 is too short, so index 5 (500 s) is returned; anything above 100000 gives the
// last index, 12.
int spanIndexCovering(double seconds) {
    for (size_t i = 0; i < kTimeSpans.size(); ++i)
        if (kTimeSpans[i] >= seconds) return static_cast<int>(i);
    return static_cast<int>(kTimeSpans.size()) - 1;
}

// Each field is clamped into its range after its leading number is read, so a typed rate of 0
// becomes 1 and pollIntervalMs never divides by zero.
int maxSamplesOf(std::string_view typed) { return std::clamp(leadingInt(typed), 100, 100000); }
std::string maxSamplesText(int maxSamples) { return cformat("%d", maxSamples); }
int sampleRateOf(std::string_view typed) { return std::clamp(leadingInt(typed), 1, 10); }
std::string sampleRateText(int rate) { return cformat(" %d / sec", rate); }
double centreSpanOf(std::string_view typed) { return std::clamp(leadingFloat(typed), 0.01, 4.0); }
std::string centreSpanText(double span) { return cformat(" %4.2f", span); }

double scaleFactor(Quantity q) {
    switch (q) {
    case Quantity::Voltage: return 1000.0;
    case Quantity::Temperature: return 10.0;
    case Quantity::Pressure: return 1.0;
    }
    return 1.0;
}

std::array<Trace, 5> tracesOf(int receiver, int receivers) {
    const int n = receivers;
    // Channels run as 2n polarisation voltages, then n receiver temperatures, then the environment
    // temperature at 3n and pressure at 3n + 1. For receiver 1 of 4 the traces are channels 2, 3,
    // 9, 12 and 13.
    return {{{2 * receiver, Quantity::Voltage, 0x0000FF},
             {2 * receiver + 1, Quantity::Voltage, 0x008000},
             {2 * n + receiver, Quantity::Temperature, 0x00FFFF},
             {3 * n, Quantity::Temperature, 0xFF00FF},
             {3 * n + 1, Quantity::Pressure, 0xFF0000}}};
}

// A 1000 s span needs at least 100 s per tick, so 120 is picked; a 25000 s span needs 2500 and
// gets 3600.
int32_t timeTickStep(int32_t span) { return firstStepOf(kTimeSteps, span / 10.0, kLongestTimeStep); }
int32_t verticalTickStep(int32_t span) { return firstStepOf(kVerticalSteps, span / 5.0, kLongestVerticalStep); }

std::vector<int32_t> ticksFrom(int32_t from, int32_t span, int32_t step) {
    std::vector<int32_t> ticks;
    if (step <= 0 || span <= 0) return ticks;
    // Rounds from up to the next multiple of step, and the 64-bit sum keeps from + span from
    // overflowing. For from 95, span 300 and step 120 the ticks are 120, 240 and 360.
    const int64_t q = from / step;
    int64_t t = q * step < from ? (q + 1) * step : q * step;
    for (; t <= static_cast<int64_t>(from) + span; t += step) ticks.push_back(static_cast<int32_t>(t));
    return ticks;
}

std::string timeTickLabel(int32_t seconds) {
    // 90061 s is 1 day and 3661 s, shown as "1|01:01:01"; under a day only the clock part appears.
    const int32_t days = seconds / 86400, rest = seconds % 86400;
    const int h = rest / 3600, m = rest / 60 % 60, s = rest % 60;
    return days > 0 ? cformat("%d|%02d:%02d:%02d", days, h, m, s) : cformat("%02d:%02d:%02d", h, m, s);
}

std::string verticalTickLabel(int32_t scaled) { return cformat("%5.3f", scaled / 1000.0); }

std::string elapsedText(int32_t seconds) {
    // Hours are not wrapped at 24, so 90061 s shows as "25|01|01".
    return cformat("%02d|%02d|%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}
std::string polarisationText(float volts) { return cformat("%-.4f V", volts); }
std::string temperatureText(float kelvin) { return cformat("%-.2f°C", kelvin - 273.15); }
std::string pressureText(float hPa) { return cformat("%-.1f hPa", hPa); }
std::string cursorText(double scaled) { return cformat("%5.3f V", scaled / 1000.0); }
std::string receiverEntry(float gigahertz) { return cformat(" %-.2f GHz", gigahertz); }
const char* horizontalLabel(bool circular) { return circular ? "Left CP:" : "Hor. Polar.:"; }
const char* verticalLabel(bool circular) { return circular ? "Right CP:" : "Vert. Polar.:"; }

} // namespace kalto
