/*
 * Turns the receiver model into what the calibration group shows: which boxes are visible, their
 * frequency captions and the polarisation-difference label.
 */
#include "measdef/receiver_channels.h"

#include "common/cformat.h"

namespace kalto {

// With n = 8 only boxes 0..5 show, because there are six calibration channels; with n = 0 none
// show.
bool calibrationChannelShown(const ReceiverChannels& channels, int k) {
    return k >= 0 && k < kCalibrationChannelCount && k < channels.n;
}

namespace {
std::string frequencyByRange(float ghz) {
    const double f = ghz;
    // A frequency of 23.84 GHz takes the middle format and gives " 23.84", padded to six
    // characters.
    if (f < 10.0) return cformat("%6.3f", f);
    if (f < 100.0) return cformat("%6.2f", f);
    return cformat("%6.1f", f);
}
} // namespace

std::string calibrationChannelCaption(const ReceiverChannels& channels, int k) {
    if (k < 0 || k >= static_cast<int>(channels.frequencies.size())) return {};
    return frequencyByRange(channels.frequencies[static_cast<size_t>(k)]) + " GHz";
}

std::string polarisationDifferenceText(const ReceiverChannels& channels) {
    return channels.circular ? "LC-Pol. - RC-Pol." : "H-Pol. - V-Pol.";
}

} // namespace kalto
