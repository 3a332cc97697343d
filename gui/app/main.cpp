#include <QApplication>

#include "gui/app/subsystem_windows.h"
#include "gui/app/tform1.h"

// The program reads no command-line arguments: its working directory is the directory
// it was started in.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALTO"));
    kalto::TForm1 form;
    kalto::installSubsystemWindows(form);
    form.show();
    return app.exec();
}
