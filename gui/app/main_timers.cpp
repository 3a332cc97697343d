/*
 * Lists the six main-window timers with their intervals; only StartTimer (500 ms) and
 * MeasurementTimer (kPollIntervalMs, 500 ms) run from the start.
 */
#include "gui/app/main_timers.h"

#include <iterator>

namespace kalto {
namespace {
constexpr MainTimerSpec kTimers[] = {
    {MainTimer::StartTimer, "StartTimer", 500, true},
    {MainTimer::LocTimeDate, "LocTimeDate", 1000, false},
    {MainTimer::Connecting, "Connecting", 100, false},
    {MainTimer::RepeatLAN, "RepeatLAN", 5000, false},
    {MainTimer::MeasurementTimer, "MeasurementTimer", kPollIntervalMs, true},
    {MainTimer::Blink, "Blink", 250, false},
};
static_assert(std::size(kTimers) == static_cast<size_t>(MainTimer::Count));
} // namespace

std::span<const MainTimerSpec> mainTimers() { return kTimers; }

} // namespace kalto
