#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include "link/serial/day_clock.h"
#include "link/serial/identification.h"
#include "link/serial/port_setup.h"
#include "link/serial/serial_port.h"

namespace kalto {

inline constexpr const char* kSerialResultsSuccessSixLine = "Connection successfully established. Baudrate adjusted.";
inline constexpr const char* kSerialResultsFailureSixLine = "Baudrate programming failed! Connection not established.";
inline constexpr const char* kNoCableText = "No cable connected to port!";

struct SerialConnectionSettings {
    int32_t cableMode = kCableAuto;
    int32_t baud = 115200;
    bool skipCableCheck = false;
    IdentificationSettings identification;
};

struct SerialConnectionOutcome {
    bool cabled = false;
    PortSetUp setUp;
    std::optional<IdentificationResult> identity; // set when connected
    std::string resultsText; // the connection results window's outcome
    bool connected() const { return identity.has_value(); }
};

// The serial connection on one opened port: cable check (unless skipped), set-up with
// cable detection, baud-rate programming and the identification sequence.
SerialConnectionOutcome connectSerialPort(SerialPort& port, DayClock& clock, std::mutex& portLock,
                                          const SerialConnectionSettings& settings,
                                          const std::function<void(const std::string&)>& progress);

// The results text of an attempt over the given cable kind.
const char* serialResultsText(bool connected, bool twoLine);

} // namespace kalto
