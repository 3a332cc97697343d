#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalto {

class Files;

// Whole-file reads and writes through the file access layer. A read takes at most
// `maxBytes` (the largest file of its kind the reader can use); nothing answers for a
// missing or unopenable file.
std::optional<std::vector<uint8_t>> readFileBytes(Files& files, const std::string& routine, const std::string& path,
                                                  size_t maxBytes);
// Creates or truncates ("w+b") and writes; false when the open or a write failed.
bool writeFileBytes(Files& files, const std::string& routine, const std::string& path,
                    std::span<const uint8_t> bytes);

} // namespace kalto
