#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace kalto {

// The 256-entry command names table: the name of every command code, the empty text
// for codes without a command. The name is what the connection text shows while the
// command runs.
const std::array<std::string_view, 256>& commandNamesTable();
std::string_view commandName(uint8_t code);

} // namespace kalto
