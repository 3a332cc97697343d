/*
 * Builds the file transfer window once and binds it to the main window's DataTrans action, which
 * opens it only while the LAN link is up and otherwise shows a message.
 */
#include "gui/filetransfer/install_file_transfer.h"

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/app/tokmess.h"
#include "gui/filetransfer/tfiletrans.h"
#include "link/ethernet_com.h"

namespace kalto {

void installFileTransferWindows(TForm1& form) {
    // The file link's hooks stay on the program's one link for its whole life.
    static auto* link = new filetransfer::LanFileLink(ethernetCom(), files());
    auto* window = new TFileTrans(ethernetCom(), files(), *link, form.uiBridge(), QString::fromStdString(form.dirs().data),
                                  &form);
    // The handler captures the window pointer, so each trigger raises the same window instead of
    // creating another.
    form.setActionHandler(ActionId::DataTrans, [&form, window] {
        if (!form.hooks().lanLinkUp()) {
            TOKMess::PMess("File transfer works over the LAN link only!|Connect the radiometer over the LAN to "
                           "transfer files.|Transfer Data Files",
                           &form);
            return;
        }
        window->show();
        window->raise();
    });
}

} // namespace kalto
