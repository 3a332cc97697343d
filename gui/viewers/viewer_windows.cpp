/*
 * Creates both stored-file viewers as children of the main form, gives each the form's data
 * directory, and binds the OpenBT and OpenSENS actions so they bring up the same two windows each
 * time.
 */
#include "gui/viewers/viewer_windows.h"

#include "fileio/files.h"
#include "gui/app/tform1.h"
#include "gui/viewers/tbtdisp.h"
#include "gui/viewers/tsensdisp.h"

namespace kalto {

namespace {
// show comes before raise and activateWindow, so a hidden viewer is shown and then brought to the
// front.
void raise(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
}
} // namespace

void installViewerWindows(TForm1& form) {
    auto* bt = new TBTDisp(files(), &form);
    auto* hk = new TSENSDisp(files(), &form);
    const QString data = QString::fromStdString(form.dirs().data);
    bt->setDataDirectory(data);
    hk->setDataDirectory(data);
    form.setActionHandler(ActionId::OpenBT, [bt] { raise(bt); });
    form.setActionHandler(ActionId::OpenSENS, [hk] { raise(hk); });
}

} // namespace kalto
