#pragma once
// Sensor calibration files (SCL): a receiver temperature sensor's or the environment
// and pressure sensors' flag, offset and gain. The host never creates them; it reads
// existing ones and writes the listed fields back, leaving every other byte as it was.
#include <cstdint>
#include <span>
#include <string>

namespace kalto {

class Files;

constexpr int32_t kSclReceiverMagic = 0x1B4DF903;
constexpr int32_t kSclEnvironmentMagic = 0x2834D9FB;
// A receiver file keeps 64 bytes after its magic that the host does not interpret; its
// flag, offset and gain follow them.
constexpr size_t kSclReceiverFields = 68;
constexpr size_t kSclEnvironmentFields = 4;

enum class SclKind { Receiver = 1, Environment = 2 };

struct SclContents {
    SclKind kind = SclKind::Receiver;
    // Receiver kind.
    int32_t receiverFlag = 0;
    float receiverOffset = 0.0f;
    float receiverGain = 0.0f;
    // Environment kind.
    int32_t environmentFlag = 0;
    int32_t pressureFlag = 0;
    float environmentOffset = 0.0f;
    float environmentGain = 0.0f;
    float pressureOffset = 0.0f;
    float pressureGain = 0.0f;
};

enum class SclRead { Loaded, NotScl };

struct SclLoad {
    SclRead result = SclRead::NotScl;
    SclContents contents;
};

// A file whose first word is neither kind, or that ends before its fields, is not an SCL.
SclLoad parseScl(std::span<const uint8_t> bytes);
// Through the file layer, opened "rb".
SclLoad loadScl(Files& files, const std::string& path);
// Writes the fields of `contents.kind` into the existing file (opened "r+b"); false when
// the file is gone or cannot be written.
bool storeScl(Files& files, const std::string& path, const SclContents& contents);

} // namespace kalto
