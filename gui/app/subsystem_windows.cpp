#include "gui/app/subsystem_windows.h"

#include "gui/app/tform1.h"
#include "gui/calibration/install_absolute_calibration.h"
#include "gui/calibration/install_skytip_inspection.h"
#include "gui/datafiles/install_data_file_windows.h"
#include "gui/datafiles/live/install_live_charts.h"
#include "gui/filetransfer/install_file_transfer.h"
#include "gui/link/link_windows.h"
#include "gui/measdef/control/install_measurement_control.h"
#include "gui/measdef/install_measdef.h"
#include "gui/positioner/install_diag.h"
#include "gui/positioner/astronomy/install_azimuth_adjustment.h"
#include "gui/positioner/sensors/install_diagnostics_pages.h"
#include "gui/netadmin/install_network_windows.h"
#include "gui/viewers/viewer_windows.h"

// Each subsystem adds its include and one call below, to its own install function in
// its gui/<sub> library; the call order is the order in which windows take their hooks.

namespace kalto {

void installSubsystemWindows([[maybe_unused]] TForm1& form) {
    installLinkWindows(form);
    installViewerWindows(form);
    installMeasDefWindows(form);
    installMeasurementControlWindows(form);
    installDataFileWindows(form);
    installLiveChartWindows(form);
    installSkyTipInspection(form);
    installDiagWindow(form);
    installDiagnosticsPages(form);
    installFileTransferWindows(form);
    installAbsoluteCalibration(form);
    installAzimuthAdjustment(form);
    installNetworkWindows(form);
}

} // namespace kalto
