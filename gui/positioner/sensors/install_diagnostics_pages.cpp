/*
 * Registers two page factories with the diagnostics window: one builds the channel voltages page,
 * the other the sensor calibration page. Each ignores the form and passes on only the services and
 * the parent widget.
 */
#include "gui/positioner/sensors/install_diagnostics_pages.h"

#include "gui/positioner/sensors/tsensor_page.h"
#include "gui/positioner/voltages/tvoltage_page.h"

namespace kalto {

void installDiagnosticsPages(TForm1&) {
    registerDiagPage(DiagPageKind::ChannelVoltages, [](TForm1&, DiagServices& services, QWidget* parent) -> DiagPage* {
        return new TVoltagePage(services, parent);
    });
    registerDiagPage(DiagPageKind::SensorCalibration, [](TForm1&, DiagServices& services, QWidget* parent) -> DiagPage* {
        return new TSensorPage(services, parent);
    });
}

} // namespace kalto
