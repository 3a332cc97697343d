#pragma once
#include <string>
#include <utility>
#include <vector>
#include "link/link_state.h"
#include "link/status_texts.h"

namespace kalto {

// The main window's caption for a channel model: the model's title row with the host
// version and the radiometer's name, or the initial caption when the model number has
// no row (UTF-8).
std::string captionFor(const ChannelModel& model);

// One "Label: text" item per field of the main window's status, in display order:
// caption, receivers, frequencies, polarisation, clock, GPS, position, rain,
// positioner, angles, receiver temperatures and stabilities, environment, pressure,
// disk space and the "Mode:" field's text.
using StatusReport = std::vector<std::pair<std::string, std::string>>;
StatusReport statusReport(const LinkState& state, TemperatureUnit unit, const std::string& modeText);

// Angle fields before a positioner has ever answered.
inline constexpr const char* kNoAngleText = "---";

} // namespace kalto
