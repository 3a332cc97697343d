/*
 * Reads the number at the start of an entry field with strtod or strtol after skipping leading
 * blanks.
 */
#include "common/leading_number.h"
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>

namespace kalto {

namespace {
std::string_view trimLeft(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    return t.substr(i);
}
}

double leadingFloat(std::string_view text) {
    const std::string s(trimLeft(text));
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str()) return 0.0;
    return v;
}

int leadingInt(std::string_view text) {
    const std::string s(trimLeft(text));
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str()) return 0;
    // Values beyond int's range are clamped to INT_MAX or INT_MIN instead of wrapping.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace kalto
