#pragma once
#include <string_view>

namespace kalto {

// The number at the start of an entry field, as the windows read it: leading blanks
// are skipped, the longest numeric prefix is taken ("  30.0 DEG" -> 30.0), and a
// text without digits gives 0.
double leadingFloat(std::string_view text);
int leadingInt(std::string_view text);

} // namespace kalto
