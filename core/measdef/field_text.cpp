/*
 * Uses the field's format when its text reads back as the same float. Otherwise it puts
 * std::to_chars' shortest round-trip digits in place of the format's first "%...f" conversion and
 * keeps the text around it.
 */
#include "measdef/field_text.h"

#include <charconv>

#include "common/cformat.h"
#include "common/leading_number.h"

namespace kalto {

std::string exactFieldText(float value, const char* format) {
    std::string text = cformat(format, static_cast<double>(value));
    if (static_cast<float>(leadingFloat(text)) == value) return text;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string shortest(buffer, result.ptr);
    const std::string f(format);
    const size_t percent = f.find('%');
    // Example: with format "%4.1f DEG", 12.34f prints "12.3 DEG", which reads back as 12.3, so the
    // result becomes "12.34 DEG".
    const size_t conversion = f.find('f', percent);
    if (percent == std::string::npos || conversion == std::string::npos) return shortest;
    return f.substr(0, percent) + shortest + f.substr(conversion + 1);
}

} // namespace kalto
