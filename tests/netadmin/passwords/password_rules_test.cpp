/*
 * Pins the SHA-256 helper against fixed reference digests and checks the fixed passwords, which
 * match in any letter case. It also checks the checksums of an entered password and the acceptance
 * rule for each PasswordLevel. The acceptance table shows how each level weighs the fixed
 * passwords against the two stored checksums.
 */
#include <gtest/gtest.h>
#include <string>
#include "link/password_checksum.h"
#include "common/fixed_passwords.h"
#include "netadmin/passwords/password_rules.h"
#include "common/sha256.h"

namespace kalto {
namespace {

// Lowercase hex, high nibble first for each byte, to match the reference strings.
std::string hex(const Sha256Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(hex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // 1000 bytes span many 64-byte blocks, so this covers the multi-block path and the final
    // padding block.
    EXPECT_EQ(hex(sha256(std::string(1000, 'a'))), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(FixedPasswords, MasterInAnyLetterCase) {
    for (const char* text : {"HALCYONDRIFTER", "halcyondrifter", "HalcyonDrifter"}) {
        EXPECT_TRUE(isMasterPassword(text)) << text;
        EXPECT_FALSE(isSecondFixedPassword(text)) << text;
    }
    EXPECT_TRUE(isSecondFixedPassword("velvetOrchardSun"));
    // The length must match exactly: one letter short, one extra or a leading space fails, and the
    // empty entry is never the master.
    for (const char* text : {"", "HALCYONDRIFTE", "HALCYONDRIFTERS", " HALCYONDRIFTER"}) EXPECT_FALSE(isMasterPassword(text));
}

TEST(PasswordRules, ChecksumsOfTheEntry) {
    EXPECT_EQ(passwordChecksum("A"), 65);
    EXPECT_EQ(passwordChecksum("AB"), 329);
    // "ab" and "AB" give the same value, so the checksum ignores letter case.
    EXPECT_EQ(passwordChecksum("ab"), 329);
    // The network form of the master password stays the special value.
    EXPECT_EQ(networkPasswordChecksum("halcyondrifter"), static_cast<int32_t>(0x8FFFFFFFu));
}

// One table row: the level, the typed entry, the two stored checksums and the expected verdict.
struct Case {
    PasswordLevel level;
    const char* entry;
    StoredChecksums stored;
    bool accepted;
};

TEST(PasswordRules, AcceptanceByLevel) {
    // By level: User takes either fixed password but never a matching checksum. EthernetUser takes
    // the master or an entry whose checksum equals the first stored value, so an empty entry
    // passes when that value is 0. Administrator takes the master or a match of the second stored
    // value, never the second fixed password. Manufacturer takes only the master.
    const Case cases[] = {
        {PasswordLevel::User, "VELVETORCHARDSUN", {}, true},
        {PasswordLevel::User, "velvetorchardsun", {}, true},
        {PasswordLevel::User, "halcyondrifter", {}, true},
        {PasswordLevel::User, "", {}, false},
        {PasswordLevel::User, "A", {65, 65}, false},
        {PasswordLevel::EthernetUser, "", {0, 7}, true},
        {PasswordLevel::EthernetUser, "", {65, 0}, false},
        {PasswordLevel::EthernetUser, "a", {65, 0}, true},
        {PasswordLevel::EthernetUser, "ab", {329, 0}, true},
        {PasswordLevel::EthernetUser, "ab", {0, 329}, false},
        {PasswordLevel::EthernetUser, "HalcyonDrifter", {1, 1}, true},
        {PasswordLevel::Administrator, "ab", {0, 329}, true},
        {PasswordLevel::Administrator, "AB", {329, 0}, false},
        {PasswordLevel::Administrator, "VELVETORCHARDSUN", {}, false},
        {PasswordLevel::Administrator, "halcyondrifter", {5, 5}, true},
        {PasswordLevel::Manufacturer, "A", {65, 65}, false},
        {PasswordLevel::Manufacturer, "", {0, 0}, false},
        {PasswordLevel::Manufacturer, "VELVETORCHARDSUN", {}, false},
        {PasswordLevel::Manufacturer, "HALCYONdrifter", {}, true},
    };
    // Failures print the level as its number and the entry in quotes.
    for (const auto& c : cases)
        EXPECT_EQ(passwordAccepted(c.level, c.entry, c.stored), c.accepted)
            << static_cast<int>(c.level) << " '" << c.entry << "'";
}

TEST(PasswordRules, CaptionsByLevel) {
    EXPECT_STREQ(passwordCaption(PasswordLevel::User), "Enter User Password");
    EXPECT_STREQ(passwordCaption(PasswordLevel::EthernetUser), "Enter Ethernet User Password");
    EXPECT_STREQ(passwordCaption(PasswordLevel::Administrator), "Enter Administrator Password");
    EXPECT_STREQ(passwordCaption(PasswordLevel::Manufacturer), "Enter Manufacturer Password");
}

} // namespace
} // namespace kalto
