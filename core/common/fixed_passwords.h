#pragma once
#include <string_view>

namespace kalto {

// The two passwords built into the program, compared as upper-cased 8-bit text. Only a
// salted digest of each is kept, so neither can be read out of the program.
// The master password opens every level of the password dialog (and stands for the
// special network checksum); the second one opens the user level.
bool isMasterPassword(std::string_view cp1252Text);
bool isSecondFixedPassword(std::string_view cp1252Text);

} // namespace kalto
