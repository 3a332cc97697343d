/*
 * Turns a loaded calibration file's contents into label and text pairs for the page. A receiver
 * file gives four rows and any other kind gives seven; each flag reads "calibrated" when non-zero.
 */
#include "positioner/sensors/scl_report.h"

#include "positioner/sensors/scl_file.h"
#include "positioner/sensors/sensor_texts.h"

namespace kalto {

namespace {
std::string flagText(int32_t flag) { return flag != 0 ? "calibrated" : "not calibrated"; }
} // namespace

std::vector<std::pair<std::string, std::string>> sclReport(const SclContents& c) {
    // Only Receiver is tested, so Environment and any other kind value fall through to the seven
    // environment and pressure rows.
    if (c.kind == SclKind::Receiver)
        return {{"Kind", "receiver temperature sensor"},
                {"Receiver", flagText(c.receiverFlag)},
                {"Receiver offset A", offsetText(c.receiverOffset)},
                {"Receiver gain G", fileGainText(c.receiverGain)}};
    return {{"Kind", "environment temperature and pressure sensors"},
            {"Environment", flagText(c.environmentFlag)},
            {"Pressure", flagText(c.pressureFlag)},
            {"Environment offset A", offsetText(c.environmentOffset)},
            {"Environment gain G", fileGainText(c.environmentGain)},
            {"Pressure offset A", offsetText(c.pressureOffset)},
            {"Pressure gain G", fileGainText(c.pressureGain)}};
}

} // namespace kalto
