#pragma once
#include <atomic>
#include <string>
#include <thread>
#include "serial/serial_commands.h"
#include "serial/serial_settings.h"

namespace kalto::sim {

class Radiometer;

// The radiometer on a two-line cable, served on a pseudo-terminal: the host opens the
// terminal's path as an ordinary tty. Each message from the host is answered from the
// radiometer's state, under its lock, on a thread of its own.
class PtyStation {
public:
    // `verbose`: one line per message on standard error.
    PtyStation(Radiometer& radiometer, SerialSettings settings, bool verbose);
    ~PtyStation();
    PtyStation(const PtyStation&) = delete;
    PtyStation& operator=(const PtyStation&) = delete;

    // Creates the terminal; false with `error` set when the system refuses.
    bool open(std::string& error);
    const std::string& path() const { return path_; }
    void start();

private:
    void run();

    Radiometer& radiometer_;
    SerialSettings settings_;
    SerialSession session_;
    bool verbose_;
    int master_ = -1;
    int slave_ = -1; // held open so that the terminal lives while no host has it open
    std::string path_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kalto::sim
