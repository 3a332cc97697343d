#include "gui/measdef/install_measdef.h"

#include <QAction>

#include "gui/app/tform1.h"
#include "gui/measdef/tmeasdef.h"

namespace kalto {

TMeasDef* installMeasDefWindows(TForm1& form) {
    auto* editor = new TMeasDef(&form);
    editor->setMdfDirectory(QString::fromStdString(form.config().mdfDirectory));
    form.hooks().configLoaded.add([editor](const HostConfig& config) {
        editor->setMdfDirectory(QString::fromStdString(config.mdfDirectory));
    });
    form.setActionHandler(ActionId::MeasureDef, [editor] {
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
    return editor;
}

} // namespace kalto
