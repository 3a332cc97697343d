#include "gui/positioner/install_diag.h"

#include "gui/app/tform1.h"
#include "gui/positioner/tdiag.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

void installDiagWindow(TForm1& form) {
    auto* window = new TDiag(form, ethernetCom(), &form);
    form.setActionHandler(ActionId::ManualControl, [window] {
        window->show();
        window->raise();
        window->activateWindow();
    });
    form.setActionHandler(ActionId::StopPositioner, [] { ethernetCom().Queue_Command(POSI_EMERG_STOP); });
}

} // namespace kalto
