#pragma once
#include <array>
#include <string>
#include <string_view>
#include "link/status_block.h"

namespace kalto {

// The positioner driver parameters in the order the radiometer carries them.
struct DriverParameterRule {
    const char* name;    // the control's name
    const char* caption;
    int low;
    int high;
};

inline constexpr size_t kDriverParameterCount = 6;
const std::array<DriverParameterRule, kDriverParameterCount>& driverParameterRules();

// A field's text read as an integer and clamped into the parameter's range.
int clampDriverParameter(size_t index, int value);
int driverParameterValue(size_t index, std::string_view text);
std::string driverParameterText(int value); // " %d"

std::array<int32_t, kDriverParameterCount> driverParameterArray(const PositionerParameters& p);
PositionerParameters driverParametersFrom(const std::array<int32_t, kDriverParameterCount>& values);

} // namespace kalto
