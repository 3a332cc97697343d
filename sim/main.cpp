// kalto-sim: the simulated radiometer PC, for operators to train with and for tests.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include "instrument/sensor_files.h"
#include "options.h"
#include "serial/null_modem_station.h"
#include "serial/pty_station.h"

namespace {
// A self-pipe: the signal handler writes a byte to the write end, and server.run gets the read
// end. This lets SIGINT or SIGTERM end the run without doing any work inside the handler.
int stopPipe[2] = {-1, -1};

// Only write is called here because the handler runs asynchronously; a failed or short write is
// ignored.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(stopPipe[1], &byte, 1);
}

bool installSignals() {
    // O_CLOEXEC keeps the pipe out of any program started with exec.
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // sa_flags stays zero, so SA_RESTART is not set, and blocking calls interrupted by these
    // signals return with EINTR.
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

// A private directory for the drives when none was given; removed at exit.
std::filesystem::path temporaryFilesRoot() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a mutable string. On
    // failure the path is empty, which main reports as an error.
    std::string pattern = (std::filesystem::temp_directory_path() / "kalto-sim-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}
}

int main(int argc, char** argv) {
    using namespace kalto::sim;
    SimOptions options;
    std::string error;
    // Bad arguments exit with status 2; failures at run time exit with status 1.
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kalto-sim: %s\n(kalto-sim --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(helpText().c_str(), stdout);
        return 0;
    }
    // Without a given start time, the simulation starts at the current system time in the
    // radiometer's time base.
    if (!options.startTimeGiven) options.world.startTime = systemRadiometerTime();
    // Only a directory created here is removed at exit; a filesRoot given in the options is kept.
    const bool temporaryFiles = options.world.filesRoot.empty();
    if (temporaryFiles) options.world.filesRoot = temporaryFilesRoot();
    std::error_code ec;
    std::filesystem::create_directories(options.world.filesRoot, ec);
    // An empty root here means mkdtemp failed.
    if (options.world.filesRoot.empty() || ec) {
        std::fprintf(stderr, "kalto-sim: cannot create the directory for the radiometer's drives\n");
        return 1;
    }
    if (!installSignals()) {
        std::fprintf(stderr, "kalto-sim: cannot install the signal handlers\n");
        return 1;
    }
    int status = 0;
    {
        Radiometer radiometer(options.world, options.access);
        // Sensor files are written before the server opens, and files already present are kept.
        radiometer.withWorld([](World& w) { writeSensorFiles(w.files, w.config().receivers(), w.sensors); });
        FaultPlan faults(options.faults);
        Server server(radiometer, faults, options.server);
        if (server.open(error)) {
            radiometer.withWorld([&](World& w) {
                // The radiometer's own view of its network settings: where it listens.
                w.network.address = server.address();
                w.network.mask = 0x00FFFFFF;
                // The gateway keeps the address's three low bytes and sets the top byte to 1, e.g.
                // 0x0A01A8C0 becomes 0x0101A8C0.
                w.network.gateway = (server.address() & 0x00FFFFFF) | (1u << 24);
                w.network.port = server.port();
                w.files.setHostileNames(options.hostileFileNames);
            });
            PtyStation station(radiometer, options.serial, options.server.verbose);
            NullModemStation nullModem(radiometer, options.serial, options.server.verbose);
            // Each station is opened only when requested. If either one fails, server.run is
            // skipped and the exit status is 1.
            if (options.serial.pty && !station.open(error)) {
                std::fprintf(stderr, "kalto-sim: cannot create the serial terminal: %s\n", error.c_str());
                status = 1;
            } else if (!options.serial.nullModemPath.empty() && !nullModem.open(error)) {
                std::fprintf(stderr, "kalto-sim: cannot listen on the null-modem socket: %s\n", error.c_str());
                status = 1;
            } else {
                // Stations start only after every requested open has succeeded. The pty path is
                // printed and flushed before its station starts, so a reader of stdout sees it
                // first.
                if (!options.serial.nullModemPath.empty()) nullModem.start();
                if (options.serial.pty) {
                    std::printf("serial %s\n", station.path().c_str());
                    std::fflush(stdout);
                    station.start();
                }
                // Runs until the stop pipe signals; after that the stations and server are
                // destroyed at the end of the scope.
                server.run(stopPipe[0]);
            }
        } else {
            std::fprintf(stderr, "kalto-sim: cannot listen on %s\n", error.c_str());
            status = 1;
        }
    }
    // Errors from remove_all are only caught in ec and then ignored.
    if (temporaryFiles) std::filesystem::remove_all(options.world.filesRoot, ec);
    return status;
}
