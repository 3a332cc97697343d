#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "common/cformat.h"
#include "link/link_records.h"

namespace kalto {

// What the host knows of the connected instrument (filled by the identity reply).
struct ChannelModel {
    int32_t modelNumber = 4;
    int32_t receivers = 0; // n; 0 until the first identity
    std::array<float, kMaxReceivers> frequencies{};
    bool circular = false;
    int32_t calibrationMask = 0;
    std::string radiometerName; // 8-bit text; after the identity with "  <<addr:port>>"
    float softwareVersion = 0.0f;
    uint8_t gpsPresent = 0;
    int32_t mainControllerResponding = 0;
    int32_t positionerPresent = 0;
    PositionerParameters positionerParameters;
    std::array<uint8_t, 5> configListPositions{};
    int32_t modeValue = 0;
    std::vector<std::string> driveNames;
    bool passwordCheckEnabled = false;
};

// Frequency text by range: below 10 GHz "%6.3f", below 100 GHz "%6.2f", else "%6.1f".
// Inline: every window that labels a receiver uses it, some from libraries of their own.
inline std::string frequencyText(float ghz) {
    if (ghz < 10.0f) return cformat("%6.3f", ghz);
    if (ghz < 100.0f) return cformat("%6.2f", ghz);
    return cformat("%6.1f", ghz);
}
// The main window's receiver label: three decimals below 100 GHz.
std::string mainFrequencyLabel(float ghz);

// The window title row of a model, or nothing when the caption stays as it is.
std::optional<std::string_view> titleRow(int32_t modelNumber, bool circular);
// Row followed by " (Version %4.2f), Radiometer: %s"; the name is UTF-8 here.
std::string mainCaption(std::string_view row, float hostVersion, std::string_view radiometerNameUtf8);

struct PolarisationTexts {
    std::string_view suffixH, suffixV;  // "(h)" "(v)" or "(lcp)" "(rcp)"
    std::string_view shortH, shortV;    // "H-Pol." "V-Pol." or "LC-Pol." "RC-Pol."
    std::string_view groupH, groupV;    // "Hor. Polar.:" "Vert. Polar.:" or "Left CP:" "Right CP:"
    std::string_view kind;              // "linear" or "circular"
};
const PolarisationTexts& polarisationTexts(bool circular);

// The radiometer's name as the host shows it: name + "  <<" + address + ":" + port + ">>".
std::string radiometerDisplayName(std::string_view name, uint32_t address, uint16_t port);

// "Module(s) ... not calibrated!| | " for receivers whose calibration bit is clear, or
// the empty text when every receiver is calibrated.
std::string uncalibratedModulesMessage(const ChannelModel& model);

// The poll interval after the identity: 50 ms for mode value 2 (a fast first poll).
int connectionPollIntervalMs(int32_t modeValue);

// Takes an identity into the model, keeping nothing of the previous instrument.
ChannelModel channelModelFrom(const IdentityRecord& identity, uint32_t address, uint16_t port);

} // namespace kalto
