/*
 * Creates the calibration-history inspection window for the log directory and binds it to
 * CalHistory; triggering the action while the window is visible reloads the calibration file
 * first.
 */
#include "gui/calibration/install_skytip_inspection.h"

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/calibration/tinspcals.h"
#include "link/ethernet_com.h"

namespace kalto {

void installSkyTipInspection(TForm1& form) {
    auto* window = new TInspCals(files(), form.dirs().log, &form);
    window->setPolarisationSource([] { return ethernetCom().snapshot().model.circular; });
    form.setActionHandler(ActionId::CalHistory, [window] {
        if (window->isVisible()) window->Load_Calibration_File();
        window->show();
        window->raise();
    });
}

} // namespace kalto
