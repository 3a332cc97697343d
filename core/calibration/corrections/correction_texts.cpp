/*
 * Formats the channel labels, correction values and calibration parameter texts of the corrections
 * pages.
 */
#include "calibration/corrections/correction_texts.h"
#include <algorithm>
#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

// Channel 3 belongs to receiver 3 / 2 + 1 = 2 and is odd, so its label is "F2 (v)".
std::string channelPanelLabel(int channel) { return cformat("F%d (%c)", channel / 2 + 1, channel % 2 ? 'v' : 'h'); }

std::vector<std::string> channelPanelLabels(int receivers) {
    std::vector<std::string> labels;
    // Receivers are clamped to 0..6, giving at most twelve labels.
    for (int c = 0; c < 2 * std::clamp(receivers, 0, kMaxCorrectionReceivers); ++c) labels.push_back(channelPanelLabel(c));
    return labels;
}

std::string dickeCorrectionText(float kelvin) { return cformat(" %-.3f K", kelvin); }
std::string dickeLeakageText(float milliPerKelvin) { return cformat("%-.3f mK/K", milliPerKelvin); }
std::string noiseDiodeText(float kelvin) { return cformat(" %-.3f K", kelvin); }

// Text with no leading number, or with a leading 0, reads as 1.
int calibrationParameterValue(std::string_view text) { return std::max(1, leadingInt(text)); }
std::string calibrationParameterFieldText(int value) { return cformat("   %d", value); }
std::string calibrationParameterReplyText(int value) { return cformat(" %d", value); }

} // namespace kalto
