#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kalto {

// An IPv4 value as four decimal octet fields, the way the network windows edit it.
using OctetTexts = std::array<std::string, 4>;

// "255.255.255.0", filled in by a click in the first subnet-mask field.
inline constexpr uint32_t kFilledSubnetMask = 0x00FFFFFFu;

OctetTexts octetTexts(uint32_t word);
// One field: one to three digits (blanks around allowed) of at most 255.
std::optional<uint8_t> parseOctet(const std::string& text);
// The value of four fields, nothing when any of them does not parse.
std::optional<uint32_t> parseOctetFields(const OctetTexts& fields);
// Typing the third digit moves the focus on to the next field (as Enter does).
bool octetFieldComplete(const std::string& text);
// Leaving a gateway field while gateway octets 2, 3 and 4 all read zero puts the
// radiometer's address into the gateway fields; nothing otherwise.
std::optional<OctetTexts> gatewayAfterLeaving(const OctetTexts& gateway, const OctetTexts& radiometerAddress);

} // namespace kalto
