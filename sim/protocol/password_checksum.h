#pragma once
#include <cstdint>
#include <string_view>

namespace kalto::sim {

// The checksum the radiometer PC keeps instead of a password: the text upper-cased,
// each character weighted by the square of its position, summed with 32-bit wrap-around.
// The master password maps to a fixed value that every check accepts.
constexpr int32_t kMasterChecksum = static_cast<int32_t>(0x8FFFFFFFu);
int32_t passwordChecksum(std::string_view password);

} // namespace kalto::sim
