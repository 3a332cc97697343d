#pragma once
#include <atomic>
#include <string>
#include <thread>
#include "serial/serial_commands.h"
#include "serial/serial_settings.h"

namespace kalto::sim {

class Radiometer;

// The radiometer on a six-line cable, served on the virtual null-modem: a Unix socket
// that a host reaches as the COM device "sim:PATH". One host at a time; each message is
// answered from the radiometer's state, on a thread of its own.
class NullModemStation {
public:
    NullModemStation(Radiometer& radiometer, SerialSettings settings, bool verbose);
    ~NullModemStation();
    NullModemStation(const NullModemStation&) = delete;
    NullModemStation& operator=(const NullModemStation&) = delete;

    // Listens on the settings' socket path (a stale socket file is replaced).
    bool open(std::string& error);
    void start();

private:
    void run();
    void serve(int fd);

    Radiometer& radiometer_;
    SerialSettings settings_;
    SerialSession session_;
    bool verbose_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kalto::sim
