#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "app/host_config.h"
#include "app/work_dirs.h"

namespace kalto {

class Files;

// "KALTO.CFG": the 35 fields of HostConfig in order, little-endian, without header or
// padding; the four texts first as counted strings (int32 L = length + 1, text, NUL).
constexpr const char* kConfigFileName = "KALTO.CFG";
constexpr const char* kSaveConfigRoutine = "Files --> Files::Save_Config";
constexpr const char* kLoadConfigRoutine = "Files --> Files::Load_Config";
constexpr int kConfigFieldCount = 35;
// The largest text field L (text and NUL) loading accepts; longer texts are refused.
constexpr size_t kMaxConfigTextField = 1020;

std::vector<uint8_t> encodeHostConfig(const HostConfig& config);

struct ConfigDecodeResult {
    int fieldsRead = 0;       // fields taken from the bytes, in file order
    bool textRefused = false; // a text field had L < 1 or L > kMaxConfigTextField
    bool complete() const { return fieldsRead == kConfigFieldCount; }
};

// Overwrites the fields the bytes hold completely, in order. Decoding stops at the end
// of the bytes (later fields keep their values) or at a refused text field (it and the
// rest are not read).
ConfigDecodeResult decodeHostConfig(std::span<const uint8_t> bytes, HostConfig& config);

// The new settings are written here first, beside the file they replace.
constexpr const char* kConfigTempFileName = "KALTO.CFG.TMP";

// Files::Save_Config: writes the settings to CONFIG/KALTO.CFG.TMP ("w+b"), forces them to
// the disk and moves that file over CONFIG/KALTO.CFG, so that a crash or a failed write
// during a save leaves the old file whole. Refuses, without touching the file, settings
// holding a text that loading would refuse. Failures are in the error log.
bool saveConfig(Files& files, const WorkDirs& dirs, const HostConfig& config);

struct ConfigLoadResult {
    bool fileFound = false;
    ConfigDecodeResult fields;
    // The loaded settings select the LAN interface: the caller starts the LAN client.
    bool startLanClient = false;
};

// Files::Load_Config: reads CONFIG/KALTO.CFG ("rb") into `config` when it exists; a
// missing file leaves `config` untouched and is not an error.
ConfigLoadResult loadConfig(Files& files, const WorkDirs& dirs, HostConfig& config);

} // namespace kalto
