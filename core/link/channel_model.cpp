/*
 * Text and model helpers built on the identity reply. channelModelFrom copies an IdentityRecord
 * into a fresh ChannelModel. The other functions turn such values into window captions, receiver
 * labels, polarisation words and the uncalibrated-modules warning. Apart from the two static
 * polarisation tables, nothing here keeps state.
 */
#include "link/channel_model.h"
#include "common/cformat.h"
#include "link/lan_frame.h"

namespace kalto {

std::string mainFrequencyLabel(float ghz) {
    // Below 100 GHz the label always has three decimals, unlike frequencyText, which drops to two
    // from 10 GHz. For example, 23.84 gives "23.840" and 150 gives " 150.0".
    const std::string number = ghz < 100.0f ? cformat("%6.3f", ghz) : frequencyText(ghz);
    return number + " GHz          :";
}

std::optional<std::string_view> titleRow(int32_t modelNumber, bool circular) {
    switch (modelNumber) {
    // Model 0 is the only number whose row depends on polarisation. Numbers outside 0 to 5 leave
    // the caption as it is.
    case 0: return circular ? std::string_view("SUNWARD SENTINEL") : std::string_view("ORVEN-KALTO AutoDetect");
    case 1:
    case 4:
    case 5: return std::string_view("ORVEN-TRIDENT");
    case 2: return std::string_view("ORVEN-MISTRAL");
    case 3: return std::string_view("ORVEN-CORAL");
    default: return std::nullopt;
    }
}

std::string mainCaption(std::string_view row, float hostVersion, std::string_view radiometerNameUtf8) {
    return std::string(row) + cformat(" (Version %4.2f), Radiometer: ", hostVersion) + std::string(radiometerNameUtf8);
}

const PolarisationTexts& polarisationTexts(bool circular) {
    // These are function-local statics, so the returned reference stays valid for the rest of the
    // program.
    static const PolarisationTexts linear{"(h)", "(v)", "H-Pol.", "V-Pol.", "Hor. Polar.:", "Vert. Polar.:", "linear"};
    static const PolarisationTexts circ{"(lcp)", "(rcp)", "LC-Pol.", "RC-Pol.", "Left CP:", "Right CP:", "circular"};
    return circular ? circ : linear;
}

std::string radiometerDisplayName(std::string_view name, uint32_t address, uint16_t port) {
    return std::string(name) + "  <<" + dottedAddress(address) + ":" + std::to_string(port) + ">>";
}

std::string uncalibratedModulesMessage(const ChannelModel& model) {
    std::string list;
    // The loop also stops at kMaxReceivers, so a receiver count larger than the frequency array
    // never reads past its end.
    for (int i = 0; i < model.receivers && i < kMaxReceivers; ++i)
        if ((model.calibrationMask & (1 << i)) == 0) list += cformat(" %6.2f /", model.frequencies[i]);
    if (list.empty()) return {};
    // Drops the final "/". With three receivers, mask 2, and 22.24 and 23.04 GHz for receivers 1
    // and 3, the result is "Module(s)  22.24 /  23.04 not calibrated!| | ".
    list.pop_back();
    return "Module(s)" + list + "not calibrated!| | ";
}

// Any other mode value, including the default 0, gives 500 ms.
int connectionPollIntervalMs(int32_t modeValue) { return modeValue == 2 ? 50 : 500; }

ChannelModel channelModelFrom(const IdentityRecord& identity, uint32_t address, uint16_t port) {
    ChannelModel model;
    model.modelNumber = identity.modelNumber;
    model.receivers = identity.receivers;
    model.frequencies = identity.frequencies;
    // Any non-zero polarisation code counts as circular.
    model.circular = identity.polarisation != 0;
    model.calibrationMask = identity.calibrationMask;
    // The stored name carries the address suffix, so it differs from identity.name.
    model.radiometerName = radiometerDisplayName(identity.name, address, port);
    model.softwareVersion = identity.softwareVersion;
    model.gpsPresent = identity.status.gpsPresent;
    model.mainControllerResponding = identity.mainControllerResponding;
    model.positionerPresent = identity.status.positionerPresent;
    model.positionerParameters = identity.positionerParameters;
    model.configListPositions = identity.configListPositions;
    model.modeValue = identity.modeValue;
    model.driveNames = identity.driveNames;
    model.passwordCheckEnabled = identity.passwordCheckEnabled != 0;
    return model;
}

} // namespace kalto
