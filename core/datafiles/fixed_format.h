#pragma once
// printf-identical number formatting for the ASCII export's hot loop. Exports of a year
// of one-second data run to tens of millions of lines; snprintf parses its format for
// every value, these do not. Each function writes exactly what printf would write for
// the same C format (checked value by value against snprintf in the tests) and returns
// the end of what it wrote.
//
// The values of the data files (temperatures, angles, pressures, stabilities) take an
// inline path: exact rounding in integers, the whole part from a table of 0 to 999.
// Everything else (large or tiny magnitudes, long texts, NaN, infinity) takes the
// general path.
#include <bit>
#include <cstdint>
#include <cstring>

namespace kalto {

// The longest text appendFixed writes for any float32 ("%W.Pf" of -FLT_MAX is 39 digits,
// a sign, a point and P decimals) when width <= 16.
constexpr int kMaxFixedText = 48;

// printf("%<width>.<precision>f", double(value)), precision 0 to 3, width 0 to 16.
// Ties are rounded to even as the C library does; NaN and infinity as the C library
// prints them. The bytes from `out` to out + kMaxFixedText are scratch: up to 16 of
// them may be written beyond the returned end (the next text overwrites them).
// The export's loops use appendFixedWith<precision> (below), inlined, so that the
// values of a record overlap in the processor.
[[gnu::always_inline]] inline char* appendFixed(char* out, float value, int width, int precision);
// The same for every value; the inline paths fall back to it outside the usual values.
char* appendFixedGeneral(char* out, float value, int width, int precision);

// printf("%0<digits>d", value) for digits 1 or 2 ("%d" when digits is 1).
char* appendInt(char* out, int32_t value, int digits);

namespace fixed_detail {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline constexpr uint64_t kScale[4] = {1, 10, 100, 1000};
inline constexpr int kFastText = 16;
inline constexpr char kBlanks[kFastText + 1] = "                ";

// 0 to 999 right-aligned in three places, followed by the decimal point.
struct Triple {
    char text[4];
    int digits; // also read as scratch bytes behind the point by a copy of four
};
struct Triples {
    Triple entries[1000];
    constexpr Triples() : entries() {
        for (int v = 0; v < 1000; ++v) {
            Triple& t = entries[v];
            t.digits = v >= 100 ? 3 : v >= 10 ? 2 : 1;
            t.text[0] = v >= 100 ? char('0' + v / 100) : ' ';
            t.text[1] = v >= 10 ? char('0' + v / 10 % 10) : ' ';
            t.text[2] = char('0' + v % 10);
            t.text[3] = '.';
        }
    }
};
inline constexpr Triples kTriples;

// scaled / 10^P with P decimals right-aligned in `width`, when the whole part is below
// 1000 and its field (the places before the point) has room for it and its sign;
// nullptr otherwise. Writes 16
// blanks first and then the places from the table, constant-size copies only.
template <int P>
[[gnu::always_inline]] inline char* placeUsual(char* out, uint64_t scaled, bool negative, int width) {
    constexpr uint64_t kUnit = kScale[P];
    constexpr int kPoint = P > 0 ? 1 : 0;
    const uint64_t whole = scaled / kUnit;
    const uint64_t decimals = scaled % kUnit;
    const int field = width - P - kPoint;
    if (whole >= 1000 || width > kFastText) return nullptr;
    const Triple& t = kTriples.entries[whole];
    if (field < t.digits + int(negative)) return nullptr;
    std::memcpy(out, kBlanks, kFastText);
    char* point = out + field;
    // A field narrower than three places takes only the table's last places.
    const int places = field < 3 ? field : 3;
    std::memcpy(point - places, t.text + 3 - places, 4);
    if (negative) point[-1 - t.digits] = '-';
    if constexpr (P == 3) {
        point[1] = char('0' + decimals / 100);
        std::memcpy(point + 2, kPairs + 2 * (decimals % 100), 2);
    } else if constexpr (P == 2) {
        std::memcpy(point + 1, kPairs + 2 * decimals, 2);
    } else if constexpr (P == 1) {
        point[1] = char('0' + decimals);
    }
    return out + width;
}

} // namespace fixed_detail

// appendFixed with the precision fixed at compile time, for loops over values of one format.
template <int P>
[[gnu::always_inline]] inline char* appendFixedWith(char* out, float value, int width) {
    using namespace fixed_detail;
    static_assert(P >= 0 && P <= 3);
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    // Magnitudes from 2^-16 to below 2^23: value * 10^P = numerator / 2^shift exactly,
    // with shift 1 to 39, rounded to nearest, ties to even.
    if (exponent >= 111 && exponent < 150) {
        const uint64_t numerator = uint64_t((bits & 0x7FFFFFu) | 0x800000u) * kScale[P];
        const int shift = 150 - int(exponent);
        uint64_t scaled = numerator >> shift;
        const uint64_t rest = numerator & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        scaled += rest > half || (rest == half && (scaled & 1));
        if (char* end = placeUsual<P>(out, scaled, bits >> 31, width)) return end;
    }
    return appendFixedGeneral(out, value, width, P);
}

[[gnu::always_inline]] inline char* appendFixed(char* out, float value, int width, int precision) {
    switch (precision) {
    case 0: return appendFixedWith<0>(out, value, width);
    case 1: return appendFixedWith<1>(out, value, width);
    case 2: return appendFixedWith<2>(out, value, width);
    case 3: return appendFixedWith<3>(out, value, width);
    default: return appendFixedGeneral(out, value, width, precision);
    }
}

} // namespace kalto
