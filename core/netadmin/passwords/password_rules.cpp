/*
 * Decides whether a typed entry opens a PasswordLevel and gives the caption for each level. The
 * master password is tested before the level, so it opens all four.
 */
#include "netadmin/passwords/password_rules.h"
#include "link/password_checksum.h"
#include "common/fixed_passwords.h"

namespace kalto {

const char* passwordCaption(PasswordLevel level) {
    // Indexed by the enum's value, so the captions must stay in the order User, EthernetUser,
    // Administrator, Manufacturer.
    static constexpr const char* kCaptions[] = {"Enter User Password", "Enter Ethernet User Password",
                                                "Enter Administrator Password", "Enter Manufacturer Password"};
    return kCaptions[static_cast<int>(level)];
}

bool passwordAccepted(PasswordLevel level, std::string_view cp1252Entry, const StoredChecksums& stored) {
    if (isMasterPassword(cp1252Entry)) return true;
    switch (level) {
    case PasswordLevel::User: return isSecondFixedPassword(cp1252Entry);
    case PasswordLevel::EthernetUser: return passwordChecksum(cp1252Entry) == stored.user;
    case PasswordLevel::Administrator: return passwordChecksum(cp1252Entry) == stored.admin;
    case PasswordLevel::Manufacturer: return false;
    }
    // Reached only by a value outside the four listed levels, which is refused.
    return false;
}

} // namespace kalto
