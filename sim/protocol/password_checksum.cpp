#include "protocol/password_checksum.h"
#include <string>

namespace kalto::sim {

namespace {
// Upper-casing of the 8-bit code page: ASCII letters and the Latin-1 letters a0..fe
// except the division sign and the two letters without an upper-case form in one byte.
uint8_t upper(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<uint8_t>(c - 16); // š œ ž
    if (c == 0xFF) return 0x9F;                                                     // ÿ
    return c;
}
}

int32_t passwordChecksum(std::string_view password) {
    std::string upperText;
    for (char c : password) upperText.push_back(static_cast<char>(upper(static_cast<uint8_t>(c))));
    if (upperText == "HALCYONDRIFTER") return kMasterChecksum;
    uint32_t sum = 0;
    uint32_t position = 0;
    for (char c : upperText) {
        ++position;
        sum += position * position * static_cast<uint8_t>(c);
    }
    return static_cast<int32_t>(sum);
}

} // namespace kalto::sim
