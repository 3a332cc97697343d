/*
 * Computes password checksums by weighting each upper-cased character by its squared position. The
 * network form puts a fixed value in place of the master password.
 */
#include "link/password_checksum.h"
#include <string>
#include "common/cp1252.h"
#include "common/fixed_passwords.h"

namespace kalto {

int32_t passwordChecksum(std::string_view cp1252Text) {
    const std::string upper = upperCaseCp1252(cp1252Text);
    uint32_t sum = 0;
    for (size_t i = 0; i < upper.size(); ++i) {
        // Position 1 weighs 1 and position 3 weighs 9, so "AB" gives 1 x 65 + 4 x 66 = 329. The
        // sum is kept unsigned so that wrap-around is defined before the cast to int32_t.
        const uint32_t weight = static_cast<uint32_t>(i + 1) * static_cast<uint32_t>(i + 1);
        sum += weight * static_cast<unsigned char>(upper[i]);
    }
    return static_cast<int32_t>(sum);
}

int32_t networkPasswordChecksum(std::string_view cp1252Text) {
    if (isMasterPassword(cp1252Text)) return kMasterPasswordChecksum;
    return passwordChecksum(cp1252Text);
}

} // namespace kalto
