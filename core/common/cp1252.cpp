/*
 * Converts between Windows-1252 bytes and UTF-8, and upper-cases Windows-1252 text. Bytes below
 * 0x80 and in 0xA0..0xFF equal their code points, so only the 32 bytes 0x80..0x9F need the table,
 * which both directions share.
 */
#include "common/cp1252.h"
#include <array>
#include <cstdint>

namespace kalto {

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five undefined bytes.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char toCp1252(char32_t cp) {
    // Code points 0x80..0x9F fall through to the table search and, matching no entry, become '?'.
    // U+20AC matches index 0 and gives byte 0x80.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp && cp != 0) return static_cast<char>(0x80 + i);
    return '?';
}
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // The five undefined bytes have no table entry and pass through as the code point of equal
        // value, e.g. 0x81 becomes U+0081.
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0xA0) appendUtf8(out, kHigh[c - 0x80] ? kHigh[c - 0x80] : char32_t(c));
        else appendUtf8(out, c);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // extra is the number of continuation bytes the lead byte announces: 110xxxxx gives 1,
        // 1110xxxx gives 2 and 11110xxx gives 3. A lone continuation byte or 0xF8..0xFF gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A lead byte whose continuation bytes would run past the end becomes '?'. The extra == 0
        // term keeps an ASCII byte in the last position from matching.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F for two-byte forms, 0x0F for
        // three and 0x07 for four.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) { valid = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out += '?';
            // Only the lead byte is skipped, so the bytes after it are decoded again on their own.
            ++i;
            continue;
        }
        out += toCp1252(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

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
    // Small letters 0xE0..0xFE map to the capitals 0x20 lower, except 0xF7, the division sign.
    if (c >= 0xE0 && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}
}

std::string upperCaseCp1252(std::string_view text) {
    std::string out(text);
    for (auto& ch : out) ch = static_cast<char>(upperCp1252(static_cast<unsigned char>(ch)));
    return out;
}

} // namespace kalto
