#pragma once
#include <array>
#include <string>

#include "measdef/measurement_definition.h"

namespace kalto {

// What the definition editor needs of the connected radiometer's channel model: the
// number of receivers, their frequencies and the polarisation kind. n is 0 until the
// first identity arrives; the editor then shows no calibration channels.
struct ReceiverChannels {
    int n = 0;
    std::array<float, 8> frequencies{};  // GHz, receiver order
    bool circular = false;               // false: h and v; true: lcp and rcp
};

// Whether receiver k (0-based) has its calibration check box shown.
bool calibrationChannelShown(const ReceiverChannels& channels, int k);
// The caption of receiver k's calibration check box: the frequency by its range
// ("%6.3f" below 10 GHz, "%6.2f" below 100, "%6.1f" above) and " GHz".
std::string calibrationChannelCaption(const ReceiverChannels& channels, int k);
// The two polarisations' short names joined for the polarisation-difference group.
std::string polarisationDifferenceText(const ReceiverChannels& channels);

} // namespace kalto
