#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalto {

// The "Mode:" field text for an operating mode, or nothing where the field keeps its
// text (adjustment scan and unknown values).
std::optional<std::string_view> modeFieldText(uint8_t operatingMode);

inline constexpr std::string_view kModeDisconnected = "Mode: DISCONNECTED";
inline constexpr std::string_view kModeConnected = "Mode: CONNECTED";

} // namespace kalto
