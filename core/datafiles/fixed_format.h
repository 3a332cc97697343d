#pragma once
// printf-identical number formatting for the ASCII export's hot loop. Exports of a year
// of one-second data run to tens of millions of lines; snprintf parses its format for
// every value, these do not. Each function writes exactly what printf would write for
// the same C format (checked value by value against snprintf in the tests) and returns
// the end of what it wrote.
//
// The export's formats are fixed when it is compiled (appendFixedAs<W, P>), and the
// values of the data files (temperatures, angles, pressures, stabilities) have a whole
// part that fits the places before the point: those take an inline path of a few
// instructions. Everything else (a text wider than its field, NaN, infinity) takes the
// general path, appendFixedGeneral.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kalto {

// The longest text appendFixedGeneral writes for any float32 ("%W.Pf" of -FLT_MAX is 39
// digits, a sign, a point and P decimals) when width <= 16.
constexpr int kMaxFixedText = 48;

// printf("%<width>.<precision>f", double(value)), precision 0 to 3, width 0 to 16.
// Ties are rounded to even as the C library does; NaN and infinity as the C library
// prints them. The bytes from `out` to out + kMaxFixedText are scratch: up to 16 of
// them may be written beyond the returned end (the next text overwrites them).
char* appendFixedGeneral(char* out, float value, int width, int precision);

// printf("%0<digits>d", value) for digits 1 or 2 ("%d" when digits is 1).
char* appendInt(char* out, int32_t value, int digits);

namespace fixed_detail {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline constexpr uint64_t kScale[5] = {1, 10, 100, 1000, 10000};

// The whole parts the inline path prints, right-aligned in four places: 0 to 9999, then
// with a minus sign 0 to 999. Four bytes more at the end let every entry be read as four
// from any of its places.
struct WholeTexts {
    static constexpr size_t kNegative = 10000 * 4;
    char text[kNegative + 1000 * 4 + 4];
    constexpr WholeTexts() : text() {
        for (int v = 0; v < 10000; ++v) fill(text + 4 * v, v, false);
        for (int v = 0; v < 1000; ++v) fill(text + kNegative + 4 * v, v, true);
    }
    static constexpr void fill(char* entry, int v, bool minus) {
        int i = 3;
        do {
            entry[i--] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        if (minus) entry[i--] = '-';
        while (i >= 0) entry[i--] = ' ';
    }
};
inline constexpr WholeTexts kWholeTexts;

} // namespace fixed_detail

// printf("%W.Pf", double(value)) with the format fixed at compile time. The bytes from
// `out` to out + kMaxFixedText are scratch as above (the inline path writes the whole
// part as four bytes, up to three of them beyond a narrow field).
template <int W, int P>
[[gnu::always_inline]] inline char* appendFixedAs(char* out, float value) {
    using namespace fixed_detail;
    static_assert(P >= 0 && P <= 3);
    // The places before the point, and the scaled values whose text fits them: a sign
    // takes a place of its own.
    constexpr int kPlaces = W - P - (P > 0 ? 1 : 0);
    static_assert(kPlaces >= 1 && kPlaces <= 4);
    constexpr uint64_t kUnit = kScale[P];
    constexpr uint64_t kPositiveEnd = kScale[kPlaces] * kUnit;
    constexpr uint64_t kNegativeEnd = kPlaces > 1 ? kScale[kPlaces - 1] * kUnit : 0;
    // A float has 24 significant bits and 10^P at most 10 more: the product is exact in a
    // double. Below 2^52, adding 2^52 leaves the integer nearest to it in the low bits,
    // ties to even, as printf rounds (this program keeps the default rounding mode).
    const double magnitude = std::fabs(double(value)) * double(kUnit);
    if (magnitude < double(kPositiveEnd)) { // false for NaN and infinity
        const uint64_t scaled = std::bit_cast<uint64_t>(magnitude + 0x1p52) & ((uint64_t(1) << 52) - 1);
        const bool negative = std::signbit(value);
        if (scaled < (negative ? kNegativeEnd : kPositiveEnd)) {
            // Below 10^7 here: the division by a constant is cheaper in 32 bits.
            const uint32_t whole = uint32_t(scaled) / uint32_t(kUnit);
            const uint32_t decimals = uint32_t(scaled) % uint32_t(kUnit);
            const char* text = kWholeTexts.text + (negative ? WholeTexts::kNegative : 0) + 4 * whole;
            std::memcpy(out, text + 4 - kPlaces, 4);
            char* point = out + kPlaces;
            if constexpr (P > 0) *point = '.';
            if constexpr (P == 3) {
                point[1] = char('0' + decimals / 100);
                std::memcpy(point + 2, kPairs + 2 * (decimals % 100), 2);
            } else if constexpr (P == 2) {
                std::memcpy(point + 1, kPairs + 2 * decimals, 2);
            } else if constexpr (P == 1) {
                point[1] = char('0' + decimals);
            }
            return out + W;
        }
    }
    return appendFixedGeneral(out, value, W, P);
}

} // namespace kalto
