#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

inline constexpr int kMaxCorrectionReceivers = 6;

// The label of channel c (0-based, receiver by receiver, h before v): "F1 (h)" ... "F6 (v)".
std::string channelPanelLabel(int channel);
// The labels of the channels of n receivers.
std::vector<std::string> channelPanelLabels(int receivers);

// How the loaded values are shown.
std::string dickeCorrectionText(float kelvin);     // " %-.3f K"
std::string dickeLeakageText(float milliPerKelvin); // "%-.3f mK/K"
std::string noiseDiodeText(float kelvin);           // " %-.3f K"

// The calibration parameter fields: the leading integer (none gives 0), at least 1.
int calibrationParameterValue(std::string_view text);
std::string calibrationParameterFieldText(int value); // "   %d", after leaving the field
std::string calibrationParameterReplyText(int value); // " %d", from READ_CAL_PARS

inline constexpr const char* kDefaultSmoothingFactor = "  20";
inline constexpr const char* kDefaultCalibrationPeriod = "  30";

} // namespace kalto
