/*
 * Computes the checksum kept in place of a password, with the master password mapped straight to
 * its fixed value.
 */
#include "protocol/password_checksum.h"
#include <string>
#include "common/cp1252.h"
#include "common/fixed_passwords.h"

namespace kalto::sim {

int32_t passwordChecksum(std::string_view password) {
    // Checked on the text as given, before upper-casing.
    if (isMasterPassword(password)) return kMasterChecksum;
    const std::string upperText = upperCaseCp1252(password);
    uint32_t sum = 0;
    uint32_t position = 0;
    for (char c : upperText) {
        ++position;
        // For "AB": 1·1·65 + 2·2·66 = 329.
        sum += position * position * static_cast<uint8_t>(c);
    }
    return static_cast<int32_t>(sum);
}

} // namespace kalto::sim
