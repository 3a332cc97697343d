/*
 * Builds the window caption from the model's title row, and the ordered label and text pairs of
 * the main window's status. The texts come from formatStatus, except the angles, which are
 * formatted here.
 */
#include "link/status_report.h"
#include "common/cp1252.h"
#include "common/program_version.h"

namespace kalto {

std::string captionFor(const ChannelModel& model) {
    const auto row = titleRow(model.modelNumber, model.circular);
    if (!row) return std::string(kProgramCaption);
    return mainCaption(*row, kProgramVersion, cp1252ToUtf8(model.radiometerName));
}

StatusReport statusReport(const LinkState& state, TemperatureUnit unit, const std::string& modeText) {
    const ChannelModel& model = state.model;
    const StatusTexts t = formatStatus(state.status, unit);
    StatusReport lines;
    auto add = [&](std::string label, std::string text) { lines.emplace_back(std::move(label), std::move(text)); };
    add("Caption", captionFor(model));
    add("Receivers", std::to_string(model.receivers));
    // Frequencies follow the model's receiver count, capped at kMaxReceivers. The temperature rows
    // below follow the status block's count as formatStatus clamped it, so the two lists can
    // differ in length.
    for (int i = 0; i < model.receivers && i < kMaxReceivers; ++i)
        add("Frequency " + std::to_string(i + 1), frequencyText(model.frequencies[i]));
    add("Polarisation", std::string(polarisationTexts(model.circular).kind));
    add("Radiometer clock", t.clock);
    add("GPS", t.gpsStatus);
    add("Position", t.position);
    add("Rain", t.rain);
    add("Positioner", t.positioner);
    // Angles show once the status carries them or the model has a positioner, even when
    // formatStatus left its own angle texts empty because the positioner is not responding.
    const bool anglesKnown = state.status.hasAngles || state.model.positionerPresent;
    add("Elevation", anglesKnown ? angleText(state.status.elevation) : kNoAngleText);
    add("Azimuth", anglesKnown ? angleText(state.status.azimuth) : kNoAngleText);
    for (int i = 0; i < t.receivers; ++i) {
        add("Receiver " + std::to_string(i + 1) + " temperature", t.receiverTemperature[i]);
        add("Receiver " + std::to_string(i + 1) + " stability", t.receiverStability[i]);
    }
    add("Environment temperature", t.environment);
    add("Pressure", t.pressure);
    add("Disk space", t.diskSpace);
    add("Mode", modeText);
    return lines;
}

} // namespace kalto
