#pragma once
#include <string>
#include <string_view>

namespace kalto {

// Wire and file texts are 8-bit Windows-1252 (the degree sign is byte 0xB0); the GUI
// works in UTF-8. These convert at that boundary.
std::string cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 form become '?'; malformed UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view text);
// Upper-cases an 8-bit Windows-1252 text the way the ANSI code page does (passwords are
// compared and summed upper-cased).
std::string upperCaseCp1252(std::string_view text);

} // namespace kalto
