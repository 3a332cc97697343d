/*
 * Converts IPv4 addresses between dotted text and a word that holds the first octet in its lowest
 * byte.
 */
#include "common/ipv4.h"
#include "common/cformat.h"

namespace kalto {

uint32_t ipv4FromOctets(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}

std::optional<uint32_t> ipv4FromText(std::string_view dotted) {
    uint32_t word = 0;
    int octet = 0;
    size_t i = 0;
    for (; octet < 4; ++octet) {
        if (i >= dotted.size() || dotted[i] < '0' || dotted[i] > '9') return std::nullopt;
        unsigned value = 0;
        int digits = 0;
        while (i < dotted.size() && dotted[i] >= '0' && dotted[i] <= '9') {
            value = value * 10 + unsigned(dotted[i] - '0');
            // Each octet takes one to three digits and at most 255, so "010" reads as 10 and
            // "0001" fails.
            if (++digits > 3 || value > 255) return std::nullopt;
            ++i;
        }
        word |= value << (8 * octet);
        if (octet < 3) {
            if (i >= dotted.size() || dotted[i] != '.') return std::nullopt;
            ++i;
        }
    }
    if (i != dotted.size()) return std::nullopt;
    return word;
}

std::string ipv4ToText(uint32_t word) {
    return cformat("%u.%u.%u.%u", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF, word >> 24);
}

} // namespace kalto
