#pragma once
#include <span>

namespace kalto {

// The main window's timers with their intervals and whether they run from the start.
enum class MainTimer : int { StartTimer, LocTimeDate, Connecting, RepeatLAN, MeasurementTimer, Blink, Count };

struct MainTimerSpec {
    MainTimer timer;
    const char* name;
    int intervalMs;
    bool enabledAtStart;
};

std::span<const MainTimerSpec> mainTimers();

// The poll runs faster while an azimuth adjustment scan runs.
constexpr int kPollIntervalMs = 500;
constexpr int kAdjustmentScanPollIntervalMs = 300;

} // namespace kalto
