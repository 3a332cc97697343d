/*
 * Derives the UTC time of day from the system clock's milliseconds since the epoch, modulo one
 * day, and pauses by sleeping the calling thread.
 */
#include "link/serial/day_clock.h"
#include <chrono>
#include <thread>

namespace kalto {

int32_t SystemDayClock::millisecondsOfDay() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<int32_t>(ms % kMillisecondsPerDay);
}

void SystemDayClock::pause(int32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace kalto
