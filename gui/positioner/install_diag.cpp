/*
 * Creates the single diagnostics window, owned by the main form. "Manual Control" then shows that
 * same window, raises it and gives it focus.
 */
#include "gui/positioner/install_diag.h"

#include "gui/app/tform1.h"
#include "gui/positioner/tdiag.h"
#include "link/ethernet_com.h"

namespace kalto {

void installDiagWindow(TForm1& form) {
    auto* window = new TDiag(form, ethernetCom(), &form);
    form.setActionHandler(ActionId::ManualControl, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace kalto
