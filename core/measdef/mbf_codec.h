#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalto {

// The identity word at offset 0 of a measurement definition batch file (MBF).
constexpr int32_t kMbfIdentity = 23988557;
// Longest counted strings (bytes with the NUL) the editor and the sending window accept.
constexpr size_t kEditorMbfStringLimit = 120;
constexpr size_t kSendMbfStringLimit = 400;

// One batch entry as the file holds it (8-bit texts).
struct MbfEntry {
    std::string mdfPath;      // full path of the MDF on the host
    std::string displayPath;  // the path as the editor's MDF list shows it
    bool operator==(const MbfEntry&) const = default;
};

struct MbfContents {
    std::vector<MbfEntry> entries;
    // Absent when the file ends right after the entries (a hand-made empty batch).
    std::optional<int32_t> repetitionFactor;
};

std::vector<uint8_t> encodeMbf(const std::vector<MbfEntry>& entries, int32_t repetitionFactor);

struct MbfDecodeResult {
    enum class Status { Ok, NotBatch, Refused };
    Status status = Status::NotBatch;
    MbfContents contents;
    std::string reason; // with Refused
};

// Reads a batch as a whole or not at all: a missing or other identity is NotBatch; more
// than 100 entries, a counted string outside 1..stringLimit bytes, or bytes ending inside
// a field refuse it.
MbfDecodeResult decodeMbf(std::span<const uint8_t> bytes, size_t stringLimit);

} // namespace kalto
