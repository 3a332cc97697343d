#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace kalto {

using Sha256Digest = std::array<uint8_t, 32>;

// The SHA-256 digest of a byte string; the fixed passwords are kept as digests so that
// their text never stands in the program.
Sha256Digest sha256(std::string_view bytes);

} // namespace kalto
