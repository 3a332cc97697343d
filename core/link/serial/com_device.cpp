/*
 * Picks the port kind by prefix: "sim:/tmp/s" opens a null-modem socket at "/tmp/s", anything else
 * opens a terminal device.
 */
#include "link/serial/com_device.h"
#include "link/serial/null_modem_port.h"
#include "link/serial/tty_port.h"

namespace kalto {

std::unique_ptr<SerialPort> openComDevice(const std::string& device) {
    const std::string prefix = kNullModemPrefix;
    if (device.rfind(prefix, 0) == 0) return NullModemPort::open(device.substr(prefix.size()));
    return TtyPort::open(device);
}

} // namespace kalto
