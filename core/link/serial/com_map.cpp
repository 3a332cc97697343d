/*
 * Reads and writes the COM-port device map as plain text through the Files layer; load and save
 * only wrap the text codec, and a load that finds no usable file gives the built-in defaults.
 */
#include "link/serial/com_map.h"
#include <vector>
#include "app/work_dirs.h"
#include "fileio/files.h"

namespace kalto {

namespace {
constexpr const char* kLoadRoutine = "Serial --> Radiometer::Load_Com_Map";
constexpr const char* kSaveRoutine = "Serial --> Radiometer::Save_Com_Map";
// Larger files, like empty ones, are not read and so decode to the defaults.
constexpr size_t kMaxMapBytes = 64 * 1024;
}

std::optional<std::string> ComMap::deviceOf(int port) const {
    if (port < 1 || port > kComPorts) return std::nullopt;
    return devices[static_cast<size_t>(port - 1)];
}

std::string encodeComMap(const ComMap& map) {
    std::string text;
    for (int i = 0; i < kComPorts; ++i) text += "COM" + std::to_string(i + 1) + " " + map.devices[i] + "\n";
    return text;
}

ComMap decodeComMap(std::string_view text) {
    ComMap map;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Needs "COM", a digit, a space and at least one device character: "COM2 /dev/ttyUSB0\r"
        // loses its carriage return and passes, giving devices[1]; a later line for the same port
        // wins.
        if (line.size() < 6 || line.substr(0, 3) != "COM" || line[4] != ' ') continue;
        // Only a single digit character is read: "COM9 x" gives 9 and is dropped below.
        const int port = line[3] - '0';
        const std::string_view device = line.substr(5);
        if (port < 1 || port > kComPorts || device.empty()) continue;
        map.devices[static_cast<size_t>(port - 1)] = std::string(device);
    }
    return map;
}

ComMap loadComMap(Files& files, const WorkDirs& dirs) {
    const std::string path = dirs.config + kComMapFileName;
    if (!files.File_Exists(kLoadRoutine, path)) return {};
    const FileHandle handle = files.Open_File(kLoadRoutine, path, "rb");
    if (handle == kInvalidHandle) return {};
    const int64_t length = files.Get_File_Length(handle);
    std::string text;
    if (length > 0 && length <= static_cast<int64_t>(kMaxMapBytes)) {
        text.resize(static_cast<size_t>(length));
        size_t got = 0;
        files.Read_From_File(kLoadRoutine, text.data(), 1, text.size(), handle, &got);
        // Keeps only the bytes actually read.
        text.resize(got);
    }
    files.Close_File(handle);
    return decodeComMap(text);
}

bool saveComMap(Files& files, const WorkDirs& dirs, const ComMap& map) {
    const std::string text = encodeComMap(map);
    const FileHandle handle = files.Open_File(kSaveRoutine, dirs.config + kComMapFileName, "w+b");
    if (handle == kInvalidHandle) return false;
    const bool written = files.Write_To_File(kSaveRoutine, text.data(), 1, text.size(), handle);
    // The handle is closed even when writing failed; success needs both the write and the close.
    return files.Close_File(handle) && written;
}

} // namespace kalto
