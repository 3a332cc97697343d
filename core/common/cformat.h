#pragma once
#include <cstdarg>
#include <string>

namespace kalto {

// printf-style formatting: the program's captions and file texts are C formats
// ("%6.2f", "%02d") and are kept as such.
std::string cformat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vcformat(const char* format, va_list args);

} // namespace kalto
