#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kalto {

class Files;
struct WorkDirs;

// The devices behind COM1 ... COM4. KALTO.CFG keeps only the port number, so the devices
// are kept beside it in "COMPORTS.MAP", one line "COM<n> <device>" per port; a device may
// also be "sim:<socket path>", the simulator's six-line null-modem.
inline constexpr int kComPorts = 4;
inline constexpr const char* kComMapFileName = "COMPORTS.MAP";

struct ComMap {
    std::array<std::string, kComPorts> devices{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    // The device of COM port 1 ... 4; nothing for other numbers.
    std::optional<std::string> deviceOf(int port) const;
};

// The map's text, and back: unknown or malformed lines are skipped, ports without a line
// keep their defaults.
std::string encodeComMap(const ComMap& map);
ComMap decodeComMap(std::string_view text);

// CONFIG/COMPORTS.MAP through the file access layer; a missing file gives the defaults.
ComMap loadComMap(Files& files, const WorkDirs& dirs);
bool saveComMap(Files& files, const WorkDirs& dirs, const ComMap& map);

} // namespace kalto
