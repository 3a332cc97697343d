#pragma once
// printf-identical number formatting for the ASCII export's hot loop. Exports of a year
// of one-second data run to tens of millions of lines; snprintf parses its format for
// every value, these do not. Each function writes exactly what printf would write for
// the same C format (checked value by value against snprintf in the tests) and returns
// the end of what it wrote.
#include <cstdint>

namespace kalto {

// The longest text appendFixed writes for any float32 ("%W.Pf" of -FLT_MAX is 39 digits,
// a sign, a point and P decimals) when width <= 16.
constexpr int kMaxFixedText = 48;

// printf("%<width>.<precision>f", double(value)), precision 0 to 3, width 0 to 16.
// Ties are rounded to even as the C library does; NaN and infinity as the C library
// prints them.
char* appendFixed(char* out, float value, int width, int precision);

// printf("%0<digits>d", value) for digits 1 or 2 ("%d" when digits is 1).
char* appendInt(char* out, int32_t value, int digits);

} // namespace kalto
