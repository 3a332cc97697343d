#pragma once

namespace kalto {

// The refusals the calibration windows share with every window that needs the radiometer.
inline constexpr const char* kCalNotConnectedMessage = "Not connected to radiometer!| |No Connection";
inline constexpr const char* kCalNoPositionerMessage = "No positioner detected!| |No Positioner";

} // namespace kalto
