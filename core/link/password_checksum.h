#pragma once
#include <cstdint>
#include <string_view>

namespace kalto {

// In the network checksum the master password (common/fixed_passwords.h) stands for this.
inline constexpr int32_t kMasterPasswordChecksum = static_cast<int32_t>(0x8FFFFFFFu);

// Checksum of a password: sum of i * i * (character code) over the upper-cased text,
// i counted from 1, in a 32-bit signed integer with wrap-around. The empty text gives 0.
int32_t passwordChecksum(std::string_view cp1252Text);

// The network variant carried in every LAN request: the master password maps to
// kMasterPasswordChecksum, any other text to passwordChecksum().
int32_t networkPasswordChecksum(std::string_view cp1252Text);

} // namespace kalto
