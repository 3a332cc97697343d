#pragma once
// Operator messages on a terminal: "first line|second line|title" becomes its lines.
#include <cstdio>
#include <string>

namespace kalto::tool {

// The message's lines, without the title and without a blank second line.
std::string terminalText(const std::string& message);

// One message to `out` (stderr for warnings and refusals), whole lines at a time, so
// the lines of two threads never mix.
void printMessage(const std::string& message, FILE* out = stderr);

} // namespace kalto::tool
