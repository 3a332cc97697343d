/*
 * Checks the password dialog logic, which does not act itself but returns a PasswordStep. The step
 * holds a message, the field to focus, checksums to store, flags to save the configuration or
 * close the window, and the command codes to queue. A PasswordHolding passes in the checksum
 * already learnt and whether a connection exists. In the cases shown, nothing is queued without a
 * connection.
 */
#include <gtest/gtest.h>
#include "link/command_codes.h"
#include "link/password_checksum.h"
#include "netadmin/network_passwords.h"

namespace kalto {
namespace {

// Shared expected texts; the same too-short text serves both the administrator path and the user
// path.
constexpr const char* kTooShort = "The password length should be at least 6 characters!|Please add more characters...|Password Format";
constexpr const char* kMismatch = "The new password and the confirmation password|are not identical!|Password Mismatch";

TEST(NetworkPasswords, AdministratorEntryAgainstAmpwOrTheMaster) {
    // The stored checksum comes from the uppercase form, yet the lowercase entry matches because
    // the checksum folds case.
    const int32_t ampw = passwordChecksum("SECRET7");
    EXPECT_TRUE(administratorAccepted("secret7", ampw));
    EXPECT_TRUE(administratorAccepted("halcyonDrifter", ampw));
    EXPECT_FALSE(administratorAccepted("secret8", ampw));
    // A stored checksum of 0 accepts the empty entry.
    EXPECT_TRUE(administratorAccepted("", 0)); // no password learnt: the empty entry
}

TEST(NetworkPasswords, NewAdministratorPasswordLengthAndConfirmation) {
    struct Case {
        const char* password;
        const char* confirmation;
        const char* message;
        PasswordFocus focus;
        bool changed;
    };
    // The confirmation matches regardless of letter case. Five characters is too short and focuses
    // the new-password field, and a different confirmation focuses the confirmation field.
    const Case cases[] = {
        {"abcdef", "ABCDEF", "New Administrator password sent to Radiometer PC!| |Password Change", PasswordFocus::None, true},
        {"abcde", "abcde", kTooShort, PasswordFocus::NewPassword, false},
        {"abcdefg", "abcdefh", kMismatch, PasswordFocus::Confirmation, false},
    };
    for (const Case& c : cases) {
        const PasswordStep step = changeAdministratorPassword(c.password, c.confirmation, {.connected = true});
        EXPECT_EQ(step.message, c.message) << c.password;
        EXPECT_EQ(step.focus, c.focus) << c.password;
        EXPECT_EQ(step.adminChecksum.has_value(), c.changed) << c.password;
        EXPECT_EQ(step.queue, c.changed ? std::vector<uint8_t>{CHANGE_ADMIN_PW} : std::vector<uint8_t>{}) << c.password;
    }
    // The stored checksum is that of the uppercase form. It is also produced with a default
    // PasswordHolding, so it does not depend on the connection.
    EXPECT_EQ(changeAdministratorPassword("abcdef", "abcdef", {}).adminChecksum, passwordChecksum("ABCDEF"));
    EXPECT_TRUE(changeAdministratorPassword("abcdef", "abcdef", {.connected = false}).queue.empty());
    // The master password, in any case, stores kMasterPasswordChecksum instead of its ordinary
    // checksum.
    EXPECT_EQ(changeAdministratorPassword("Halcyondrifter", "HALCYONDRIFTER", {}).adminChecksum, kMasterPasswordChecksum);
}

TEST(NetworkPasswords, ChangeSettingsInItsFourCases) {
    // known holds a user checksum already learnt from the connection; unknown holds none.
    const PasswordHolding known{.radiometerUserChecksum = 4242, .connected = true};
    const PasswordHolding unknown{.connected = true};

    // Enabling with a short new password is refused, and nothing is stored, saved or queued, even
    // with an empty confirmation.
    const PasswordStep refused = changeUserSettings(true, "abc", "", unknown);
    EXPECT_EQ(refused.message, kTooShort);
    EXPECT_FALSE(refused.userChecksum || refused.saveConfiguration || !refused.queue.empty());

    // Enabling with both fields empty adopts the learnt checksum 4242 and only sends the
    // activation status.
    const PasswordStep adopted = changeUserSettings(true, "", "", known);
    EXPECT_EQ(adopted.userChecksum, 4242);
    EXPECT_EQ(adopted.passwordCheckEnabled, true);
    EXPECT_TRUE(adopted.saveConfiguration);
    EXPECT_EQ(adopted.queue, std::vector<uint8_t>{CHANGE_PW});
    EXPECT_EQ(adopted.message, "Activation status has been sent to Radiometer PC!| |Password Activation");

    // A mismatch leaves userChecksum empty.
    const PasswordStep mismatch = changeUserSettings(true, "userpw1", "userpw2", known);
    EXPECT_EQ(mismatch.message, kMismatch);
    EXPECT_FALSE(mismatch.userChecksum);

    // A new password confirmed in the other letter case is stored as the checksum of its uppercase
    // form and saved.
    const PasswordStep set = changeUserSettings(true, "userpw", "USERPW", unknown);
    EXPECT_EQ(set.userChecksum, passwordChecksum("USERPW"));
    EXPECT_TRUE(set.saveConfiguration);
    EXPECT_EQ(set.message, "New password and activation status have been sent to Radiometer PC!| |Password Change");

    // Disabling ignores the typed text and stores no checksum.
    const PasswordStep off = changeUserSettings(false, "whatever", "", PasswordHolding{});
    EXPECT_EQ(off.passwordCheckEnabled, false);
    EXPECT_FALSE(off.userChecksum);
    EXPECT_TRUE(off.queue.empty()); // not connected: nothing is sent
    EXPECT_EQ(off.message, "Activation status has been sent to Radiometer PC!| |Password Activation");
}

TEST(NetworkPasswords, UserPasswordClearAndLockOut) {
    // "ab" gives 329, the same value the rules tests pin. The window closes and the password
    // status is requested.
    const PasswordStep entered = enterUserPassword("ab");
    EXPECT_EQ(entered.userChecksum, 329);
    EXPECT_TRUE(entered.closeWindow);
    EXPECT_EQ(entered.queue, std::vector<uint8_t>{GET_PW_STATUS});
    // Locking in yields no checksum to store.
    EXPECT_FALSE(lockInUserPassword().userChecksum);

    // Clearing stores 0 and saves the configuration.
    const PasswordStep cleared = clearUserPassword();
    EXPECT_EQ(cleared.userChecksum, 0);
    EXPECT_TRUE(cleared.saveConfiguration);
    EXPECT_EQ(cleared.message, "The User access on this Host PC|has been resetted!|Password Mismatch");

    // Locking out the current client only queues UNLOCK_CLIENT.
    const PasswordStep lockOut = lockOutCurrentClient();
    EXPECT_EQ(lockOut.queue, std::vector<uint8_t>{UNLOCK_CLIENT});
    EXPECT_EQ(lockOut.message, "This Host now occupies the current client IP|on the connected radiometer!|Host is Valid Client");
}

} // namespace
} // namespace kalto
