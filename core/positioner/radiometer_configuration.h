#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

// The lists of the "Radiometer Configuration" group, in the order STORE_RAD_CONFIG
// carries their selected positions.
struct ConfigurationList {
    const char* name;    // the control's name
    const char* caption;
    std::vector<std::string> entries;
    int defaultPosition;
};

inline constexpr size_t kConfigurationListCount = 5;
const std::array<ConfigurationList, kConfigurationListCount>& configurationLists();
// The request's positions for the lists' selections; a list without a selection
// (position -1) sends its default position.
std::array<int32_t, kConfigurationListCount> configurationPositions(const std::array<int, kConfigurationListCount>& selected);

} // namespace kalto
