#pragma once
#include <cstdint>
#include <string_view>

namespace kalto {

// Who may run an operation guarded by the password dialog.
enum class PasswordLevel : int {
    User = 0,          // the second fixed password
    EthernetUser = 1,  // the network user password of this host
    Administrator = 2, // the network administrator password
    Manufacturer = 3,  // the master password only
};

// The checksums the dialog compares with (0 means no password set).
struct StoredChecksums {
    int32_t user = 0;  // UAPW
    int32_t admin = 0; // AMPW
};

// The dialog's caption at a level.
const char* passwordCaption(PasswordLevel level);

// The fixed lines of the dialog.
inline constexpr const char* kPasswordReservedLine = "This operation is reserved for";
inline constexpr const char* kPasswordPersonalLine = "authorized personal only!";
inline constexpr const char* kPasswordPromptLine = "Please  enter password:";

// Whether the entry (8-bit text as typed) opens the level: the master password opens
// every level in any letter case; otherwise level 0 wants the second fixed password,
// levels 1 and 2 the checksum of the stored user or administrator password, and
// level 3 nothing else.
bool passwordAccepted(PasswordLevel level, std::string_view cp1252Entry, const StoredChecksums& stored);

} // namespace kalto
