#include "link/password_checksum.h"
#include <string>

namespace kalto {

namespace {
unsigned char upperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: break;
    }
    if (c >= 0xE0 && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}
}

std::string upperCaseCp1252(std::string_view text) {
    std::string out(text);
    for (auto& ch : out) ch = static_cast<char>(upperCp1252(static_cast<unsigned char>(ch)));
    return out;
}

int32_t passwordChecksum(std::string_view cp1252Text) {
    const std::string upper = upperCaseCp1252(cp1252Text);
    uint32_t sum = 0;
    for (size_t i = 0; i < upper.size(); ++i) {
        const uint32_t weight = static_cast<uint32_t>(i + 1) * static_cast<uint32_t>(i + 1);
        sum += weight * static_cast<unsigned char>(upper[i]);
    }
    return static_cast<int32_t>(sum);
}

int32_t networkPasswordChecksum(std::string_view cp1252Text) {
    if (upperCaseCp1252(cp1252Text) == kMasterPassword) return kMasterPasswordChecksum;
    return passwordChecksum(cp1252Text);
}

} // namespace kalto
