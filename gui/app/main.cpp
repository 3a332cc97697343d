#include <QApplication>
#include <cstdio>
#include <cstring>

#include "gui/app/subsystem_windows.h"
#include "gui/app/tform1.h"

#include "common/program_version.h"

namespace {

constexpr const char* kHelp =
    "usage: kalto [--help | --version]\n"
    "\n"
    "The host program of the ORVEN-KALTO microwave radiometer: it connects to the\n"
    "radiometer over the LAN or a serial line, runs and monitors its measurements,\n"
    "stores their data files (BRT, TRK, HKD, IWV, LIW), joins, archives and converts\n"
    "them (ASCII, netCDF), and shows stored files and the radiometer's diagnostics.\n"
    "\n"
    "It takes no other arguments: its working directory is the directory it was\n"
    "started in, where it keeps CONFIG/KALTO.CFG, its logs and, by default, its data.\n"
    "kalto-tool does the same file work on the command line; kalto-sim simulates the\n"
    "radiometer.\n"
    "\n"
    "  --help      this text\n"
    "  --version   the program's version\n";

} // namespace

// Besides --help and --version the program reads no command-line arguments: its
// working directory is the directory it was started in.
int main(int argc, char** argv) {
    // Answered before Qt starts, so that they work without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const std::string_view version = kalto::kProgramVersionText;
        std::printf("kalto %.*s\n", int(version.size()), version.data());
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALTO"));
    kalto::TForm1 form;
    kalto::installSubsystemWindows(form);
    form.show();
    return app.exec();
}
