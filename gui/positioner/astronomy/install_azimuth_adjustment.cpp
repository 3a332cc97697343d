/*
 * Wires the Adjust Azimuth window into the main window. It fills the window's services from the
 * link, the main window, the file service and the clock, creates the window once as a child of the
 * main window, and routes the action, each configuration load and three scan replies to it.
 */
#include "gui/positioner/astronomy/install_azimuth_adjustment.h"

#include <QLabel>
#include <variant>

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/positioner/astronomy/tazimuthadjustment.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

void installAzimuthAdjustment(TForm1& form) {
    EthernetCom& com = ethernetCom();
    // The services are filled by position, so their order must match the declaration of
    // TAzimuthAdjustment::Services.
    TAzimuthAdjustment::Services services{
        files(),
        form.dirs().config,
        form.config(),
        form.operatingMode(),
        hostClock(),
        // The link's setter, which the program makes the system's and tests replace.
        [&com](const CalendarTime& t) {
            // Without a clock setter the time taken from the radiometer is dropped.
            if (ClockSetter* setter = com.clockSetter()) setter->setUtc(t);
        },
        [&com] { return com.snapshot(); },
        [&form] { return form.hooks().positionerPresent(); },
        [&com](uint8_t code) { com.Queue_Command(code); },
        [&com](const AdjustmentScanRequest& r) { com.editArguments([&](CommandArguments& a) { a.adjustmentScan = r; }); },
        [&form](const QString& station) {
            if (auto* field = form.findChild<QLabel*>(QStringLiteral("GPSPosition"))) field->setText(station);
        },
    };
    // The one window lives under the main window; the action only shows and raises it and never
    // creates another.
    auto* window = new TAzimuthAdjustment(std::move(services), &form);
    form.setActionHandler(ActionId::AdjustAzimuth, [window] {
        window->show();
        window->raise();
    });
    form.hooks().configLoaded.add([window](const HostConfig&) { window->takeConfig(); });
    // A reply of another variant type under this code is ignored.
    com.addReplyListener(GET_AZEL_ADJ_DAT, [window](uint8_t, const Reply& reply) {
        if (const auto* data = std::get_if<AdjustmentDataReply>(&reply)) window->adjustmentDataArrived(*data);
    });
    com.addReplyListener(GET_EL_AZ, [window](uint8_t, const Reply& reply) {
        if (const auto* angles = std::get_if<ElevationAzimuthReply>(&reply))
            window->showAngles(angles->elevation, angles->azimuth);
    });
    // Any reply to TERM_ADJ_SCAN counts, whatever it contains.
    com.addReplyListener(TERM_ADJ_SCAN, [window](uint8_t, const Reply&) { window->scanTerminated(); });
}

} // namespace kalto
