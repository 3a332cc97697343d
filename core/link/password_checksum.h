#pragma once
#include <cstdint>
#include <string_view>

namespace kalto {

// The master password; in the network checksum it stands for kMasterPasswordChecksum.
inline constexpr std::string_view kMasterPassword = "HALCYONDRIFTER";
inline constexpr int32_t kMasterPasswordChecksum = static_cast<int32_t>(0x8FFFFFFFu);

// Upper-cases an 8-bit Windows-1252 text the way the ANSI code page does.
std::string upperCaseCp1252(std::string_view text);

// Checksum of a password: sum of i * i * (character code) over the upper-cased text,
// i counted from 1, in a 32-bit signed integer with wrap-around. The empty text gives 0.
int32_t passwordChecksum(std::string_view cp1252Text);

// The network variant carried in every LAN request: the master password maps to
// kMasterPasswordChecksum, any other text to passwordChecksum().
int32_t networkPasswordChecksum(std::string_view cp1252Text);

} // namespace kalto
