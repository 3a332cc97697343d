/*
 * Reads steady_clock as seconds in a double; its starting point is unspecified, so only
 * differences between readings mean anything.
 */
#include "sim_clock.h"
#include <chrono>

namespace kalto::sim {

double realSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace kalto::sim
