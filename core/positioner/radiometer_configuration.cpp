/*
 * Builds the entries of the five radiometer configuration lists and turns the window's selections
 * into the positions that STORE_RAD_CONFIG carries.
 */
#include "positioner/radiometer_configuration.h"
#include "common/cformat.h"

namespace kalto {

namespace {

// Formats count values from first in steps of step; "%7d ms" from 0 by 100 ten times gives 0
// through 900 ms. A count of 0 yields an empty list.
std::vector<std::string> numbered(const char* format, int first, int step, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(cformat(format, first + i * step));
    return out;
}

} // namespace

// The lists are built once, on the first call, as a function-local static, and the same objects
// are returned afterwards.
const std::array<ConfigurationList, kConfigurationListCount>& configurationLists() {
    // The GPS clock list shows " New Version (NL-422MP)" before the operator picks an
    // entry; position 2 is that entry, so the request carries what the window shows.
    static const std::array<ConfigurationList, kConfigurationListCount> kLists = {{
        {"NDDelay", "Noise Switch Delay:", numbered("%7d ms", 0, 100, 10), 1},
        {"EmbeddedPC", "Embedded PC Type:", {" ARCOM ELAN 104", " TRI-M VDX104+1E"}, 0},
        {"NewGPS", "GPS Clock Type       :",
         {" Old Version (12 V)", " New Version (NL-222MP)", " New Version (NL-422MP)"}, 2},
        {"FiltDepth", "Filter Depth               :", numbered("%7d", 1, 1, 5), 2},
        {"Overhead", "Overhead                   :", numbered("%6d%%", 10, 10, 9), 2},
    }};
    return kLists;
}

std::array<int32_t, kConfigurationListCount> configurationPositions(const std::array<int, kConfigurationListCount>& selected) {
    std::array<int32_t, kConfigurationListCount> out{};
    for (size_t i = 0; i < kConfigurationListCount; ++i) {
        const int count = static_cast<int>(configurationLists()[i].entries.size());
        // Any selection outside the list's entries falls back to its default. For example,
        // FiltDepth has five entries, so -1 or 7 sends position 2, while 3 is sent as 3.
        out[i] = selected[i] >= 0 && selected[i] < count ? selected[i] : configurationLists()[i].defaultPosition;
    }
    return out;
}

} // namespace kalto
