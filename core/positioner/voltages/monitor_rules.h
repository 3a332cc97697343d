#pragma once
// The channel voltage monitor's lists, field rules, traces, axis ticks and labels.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// Integration time list: N is the entry's leading integer.
constexpr std::array<const char*, 7> kIntegrationTimes{" 1 sec", " 2 sec", " 5 sec", "10 sec",
                                                       "20 sec", "30 sec", "60 sec"};
constexpr std::array<int32_t, 13> kTimeSpans{10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 25000, 50000, 100000};
constexpr int kInitialSpanIndex = 6;
std::string spanEntry(int index); // "%6d sec" padded as the list shows it
int readingsPerSampleAt(int integrationIndex);

// The first span not shorter than `seconds` (the longest when none is).
int spanIndexCovering(double seconds);

// Field rules on leaving a field or pressing Enter.
int maxSamplesOf(std::string_view typed);         // 100 .. 100000
std::string maxSamplesText(int maxSamples);       // "%d"
int sampleRateOf(std::string_view typed);         // readings per second, 1 .. 10
std::string sampleRateText(int rate);             // " %d / sec"
inline int pollIntervalMs(int rate) { return 1000 / rate; }
double centreSpanOf(std::string_view typed);      // volts, 0.01 .. 4
std::string centreSpanText(double span);          // " %4.2f"

// Every quantity on one vertical scale: voltages x 1000, temperatures x 10, pressure x 1.
constexpr int kVerticalFullRange = 5000;
enum class Quantity { Voltage, Temperature, Pressure };
double scaleFactor(Quantity q);

// The five traces of the selected receiver r (0-based) of n.
struct Trace {
    int channel = 0;
    Quantity quantity = Quantity::Voltage;
    uint32_t rgb = 0; // 0xRRGGBB
};
std::array<Trace, 5> tracesOf(int receiver, int receivers);

// Axes. Ticks are multiples of the step inside [from, from + span].
int32_t timeTickStep(int32_t span);
int32_t verticalTickStep(int32_t span);
std::vector<int32_t> ticksFrom(int32_t from, int32_t span, int32_t step);
std::string timeTickLabel(int32_t seconds); // "%02d:%02d:%02d", days first from a day on
std::string verticalTickLabel(int32_t scaled); // "%5.3f" of scaled / 1000

// Panels.
std::string elapsedText(int32_t seconds); // "%02d|%02d|%02d"
std::string polarisationText(float volts); // "%-.4f V"
std::string temperatureText(float kelvin); // "%-.2f°C"
std::string pressureText(float hPa);       // "%-.1f hPa"
std::string cursorText(double scaled);     // "%5.3f V"
std::string receiverEntry(float gigahertz); // " %-.2f GHz"
const char* horizontalLabel(bool circular);
const char* verticalLabel(bool circular);

} // namespace kalto
