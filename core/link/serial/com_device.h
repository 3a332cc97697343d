#pragma once
#include <memory>
#include <string>
#include "link/serial/serial_port.h"

namespace kalto {

// Opens the device behind a COM port: a terminal device path, or "sim:<socket path>" for
// the simulator's virtual null-modem. Nothing when it is not available.
std::unique_ptr<SerialPort> openComDevice(const std::string& device);

} // namespace kalto
