/*
 * Converts between a 32-bit IPv4 word and the four octet text fields, with field i holding byte i
 * counted from the low end. Example: 0x0100A8C0 gives "192", "168", "0", "1".
 */
#include "netadmin/octet_fields.h"
#include <algorithm>
#include "common/leading_number.h"

namespace kalto {

OctetTexts octetTexts(uint32_t word) {
    OctetTexts texts;
    for (size_t i = 0; i < 4; ++i) texts[i] = std::to_string((word >> (8 * i)) & 0xFF);
    return texts;
}

std::optional<uint8_t> parseOctet(const std::string& text) {
    // Only spaces are trimmed: " 12 " gives 12, while a blank field, "1 2", "256" or "1234" give
    // nothing.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    const std::string digits = text.substr(first, last - first + 1);
    if (digits.size() > 3 || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int value = std::stoi(digits);
    if (value > 255) return std::nullopt;
    return static_cast<uint8_t>(value);
}

std::optional<uint32_t> parseOctetFields(const OctetTexts& fields) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) {
        const auto octet = parseOctet(fields[i]);
        if (!octet) return std::nullopt;
        // The inverse of octetTexts: field i goes back into bits 8i to 8i+7.
        word |= uint32_t(*octet) << (8 * i);
    }
    return word;
}

bool octetFieldComplete(const std::string& text) {
    return text.size() == 3 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<OctetTexts> gatewayAfterLeaving(const OctetTexts& gateway, const OctetTexts& radiometerAddress) {
    for (size_t i = 1; i < 4; ++i)
        if (leadingInt(gateway[i]) != 0) return std::nullopt;
    return radiometerAddress;
}

} // namespace kalto
