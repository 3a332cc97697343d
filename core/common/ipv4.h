#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalto {

// IPv4 word: the first octet of "a.b.c.d" sits in the lowest byte.
std::optional<uint32_t> ipv4FromText(std::string_view dotted);
std::string ipv4ToText(uint32_t word);
uint32_t ipv4FromOctets(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

} // namespace kalto
