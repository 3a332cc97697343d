#include "datafiles/fixed_format.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace kalto {

namespace {

using fixed_detail::kPairs;
using fixed_detail::kScale;

constexpr int kFastText = 16;
constexpr char kBlanks[kFastText + 1] = "                ";

char* viaLibrary(char* out, float value, int width, int precision) {
    const int n = std::snprintf(out, kMaxFixedText, "%*.*f", width, precision, double(value));
    return out + n;
}

// Writes the decimal digits of v (no sign) and returns the end.
char* appendUnsigned(char* out, uint64_t v) {
    char tmp[24];
    char* p = tmp + sizeof tmp;
    while (v >= 100) {
        const unsigned pair = unsigned(v % 100);
        v /= 100;
        p -= 2;
        std::memcpy(p, kPairs + 2 * pair, 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kPairs + 2 * v, 2);
    } else {
        *--p = char('0' + v);
    }
    const size_t len = size_t(tmp + sizeof tmp - p);
    std::memcpy(out, p, len);
    return out + len;
}

// The text of scaled / 10^P with P decimals, right-aligned in `width` (printf's "%W.Pf"
// of a value that rounded to `scaled`). Texts of up to 16 bytes are written in place
// from right to left behind 16 blanks, with constant-size copies only; longer ones take
// the general way through a digit buffer.
template <int P>
char* placeFixed(char* out, uint64_t scaled, bool negative, int width) {
    constexpr uint64_t kUnit = kScale[P];
    const uint64_t whole = scaled / kUnit;
    const uint64_t decimals = scaled % kUnit;
    int wholeDigits = 1;
    for (uint64_t t = whole; t >= 10; t /= 10) ++wholeDigits;
    const int length = int(negative) + wholeDigits + (P > 0 ? P + 1 : 0);
    if (length <= kFastText && width <= kFastText) {
        const int total = length > width ? length : width;
        std::memcpy(out, kBlanks, kFastText);
        char* p = out + total;
        if constexpr (P == 3) {
            p -= 3;
            p[0] = char('0' + decimals / 100);
            std::memcpy(p + 1, kPairs + 2 * (decimals % 100), 2);
        } else if constexpr (P == 2) {
            p -= 2;
            std::memcpy(p, kPairs + 2 * decimals, 2);
        } else if constexpr (P == 1) {
            *--p = char('0' + decimals);
        }
        if constexpr (P > 0) *--p = '.';
        uint64_t q = whole;
        while (q >= 100) {
            p -= 2;
            std::memcpy(p, kPairs + 2 * (q % 100), 2);
            q /= 100;
        }
        if (q >= 10) {
            p -= 2;
            std::memcpy(p, kPairs + 2 * q, 2);
        } else {
            *--p = char('0' + q);
        }
        if (negative) *--p = '-';
        return out + total;
    }
    char digits[kMaxFixedText];
    char* p = digits;
    if (negative) *p++ = '-';
    p = appendUnsigned(p, whole);
    if (P > 0) {
        *p++ = '.';
        uint64_t rest = decimals;
        for (int i = P - 1; i >= 0; --i) {
            p[i] = char('0' + rest % 10);
            rest /= 10;
        }
        p += P;
    }
    const int len = int(p - digits);
    for (int pad = width - len; pad > 0; --pad) *out++ = ' ';
    std::memcpy(out, digits, size_t(len));
    return out + len;
}

} // namespace

char* appendFixedGeneral(char* out, float value, int width, int precision) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const bool negative = bits >> 31;
    const uint32_t exponent = (bits >> 23) & 0xFF;
    const uint32_t fraction = bits & 0x7FFFFF;
    if (exponent == 0xFF || precision < 0 || precision > 3) return viaLibrary(out, value, width, precision);

    // value = mantissa * 2^power exactly.
    const uint64_t mantissa = exponent ? (fraction | 0x800000u) : fraction;
    const int power = exponent ? int(exponent) - 150 : -149;
    const uint64_t scale = kScale[precision];

    // scaled = value * 10^precision rounded to nearest, ties to even.
    uint64_t scaled;
    if (power >= 0) {
        // Beyond 2^53 the integer part has more digits than this path carries.
        if (power > 29) return viaLibrary(out, value, width, precision);
        scaled = (mantissa << power) * scale;
    } else {
        const int shift = -power;
        const uint64_t numerator = mantissa * scale; // below 2^34
        if (shift >= 40) {
            scaled = 0; // numerator / 2^shift < 2^-6: rounds to zero
        } else {
            scaled = numerator >> shift;
            const uint64_t rest = numerator & ((uint64_t(1) << shift) - 1);
            const uint64_t half = uint64_t(1) << (shift - 1);
            if (rest > half || (rest == half && (scaled & 1))) ++scaled;
        }
    }

    switch (precision) {
    case 0: return placeFixed<0>(out, scaled, negative, width);
    case 1: return placeFixed<1>(out, scaled, negative, width);
    case 2: return placeFixed<2>(out, scaled, negative, width);
    default: return placeFixed<3>(out, scaled, negative, width);
    }
}

char* appendInt(char* out, int32_t value, int digits) {
    if (value >= 0 && value < 100 && digits == 2) {
        std::memcpy(out, kPairs + 2 * value, 2);
        return out + 2;
    }
    char tmp[16];
    auto [end, ec] = std::to_chars(tmp, tmp + sizeof tmp, value);
    (void)ec;
    int len = int(end - tmp);
    const bool negative = value < 0;
    // Zero padding goes between the sign and the digits, as printf's "0" flag does.
    const int zeros = digits - len;
    if (negative) *out++ = '-';
    for (int i = 0; i < zeros; ++i) *out++ = '0';
    const char* start = tmp + (negative ? 1 : 0);
    len -= negative ? 1 : 0;
    std::memcpy(out, start, size_t(len));
    return out + len;
}

} // namespace kalto
