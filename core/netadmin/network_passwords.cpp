/*
 * Turns each button or Enter of the password window into a PasswordStep that the caller applies: a
 * message, command codes to queue, checksums and flags to set, and where focus goes. Nothing here
 * touches the link or the window; the functions read only their arguments and the PasswordHolding
 * given. The change operations upper-case the new password and its confirmation before checking
 * length, comparing and taking checksums, so letter case does not matter there.
 */
#include "netadmin/network_passwords.h"
#include "link/command_codes.h"
#include "common/cp1252.h"
#include "link/password_checksum.h"

namespace kalto {

namespace {

constexpr const char* kTooShort = "The password length should be at least 6 characters!|Please add more characters...|Password Format";
constexpr const char* kMismatch = "The new password and the confirmation password|are not identical!|Password Mismatch";
constexpr const char* kActivationSent = "Activation status has been sent to Radiometer PC!| |Password Activation";

// A refusal sets only the message and the focus, so every optional field stays unset and the
// caller changes nothing it holds.
PasswordStep refused(const char* message, PasswordFocus focus) {
    PasswordStep step;
    step.message = message;
    step.focus = focus;
    return step;
}

// Codes are queued only over a live link; the checksum, flags and message in the step still apply
// when offline.
void queueIfConnected(PasswordStep& step, const PasswordHolding& holding, uint8_t code) {
    if (holding.connected) step.queue.push_back(code);
}

} // namespace

bool administratorAccepted(std::string_view cp1252Entry, int32_t adminChecksum) {
    const int32_t checksum = networkPasswordChecksum(cp1252Entry);
    // Either the stored administrator checksum or the fixed master checksum opens the window.
    return checksum == adminChecksum || checksum == kMasterPasswordChecksum;
}

PasswordStep changeAdministratorPassword(std::string_view newPassword, std::string_view confirmation,
                                         const PasswordHolding& holding) {
    const std::string wanted = upperCaseCp1252(newPassword);
    // Example: "abc12" is five characters after upper-casing, so it is refused with focus on the
    // new-password field.
    if (wanted.size() < kMinimumPasswordLength) return refused(kTooShort, PasswordFocus::NewPassword);
    if (wanted != upperCaseCp1252(confirmation)) return refused(kMismatch, PasswordFocus::Confirmation);
    PasswordStep step;
    step.adminChecksum = networkPasswordChecksum(wanted);
    queueIfConnected(step, holding, CHANGE_ADMIN_PW);
    step.message = "New Administrator password sent to Radiometer PC!| |Password Change";
    return step;
}

PasswordStep enterUserPassword(std::string_view entry) {
    // Builds on Lock In, so Enter also closes the window and queues GET_PW_STATUS without any
    // connection check. The checksum is taken of the entry as typed, not upper-cased.
    PasswordStep step = lockInUserPassword();
    step.userChecksum = networkPasswordChecksum(entry);
    return step;
}

PasswordStep lockInUserPassword() {
    PasswordStep step;
    step.closeWindow = true;
    step.queue.push_back(GET_PW_STATUS);
    return step;
}

PasswordStep changeUserSettings(bool checkEnabled, std::string_view newPassword, std::string_view confirmation,
                                const PasswordHolding& holding) {
    PasswordStep step;
    // With the check disabled only the flag and CHANGE_PW go out; the user checksum is left as
    // held and no configuration save is asked for.
    if (!checkEnabled) {
        step.passwordCheckEnabled = false;
        queueIfConnected(step, holding, CHANGE_PW);
        step.message = kActivationSent;
        return step;
    }
    const std::string wanted = upperCaseCp1252(newPassword);
    if (wanted.size() < kMinimumPasswordLength) {
        // A new password under six characters, empty included, means keeping the checksum already
        // known from the radiometer. Zero there means none is known, so the change is refused.
        // Example: an empty field with a known checksum 4711 sends 4711 with the activation
        // message.
        if (holding.radiometerUserChecksum == 0) return refused(kTooShort, PasswordFocus::None);
        step.userChecksum = holding.radiometerUserChecksum;
        step.message = kActivationSent;
    } else {
        if (wanted != upperCaseCp1252(confirmation)) return refused(kMismatch, PasswordFocus::None);
        step.userChecksum = networkPasswordChecksum(wanted);
        step.message = "New password and activation status have been sent to Radiometer PC!| |Password Change";
    }
    step.passwordCheckEnabled = true;
    step.saveConfiguration = true;
    queueIfConnected(step, holding, CHANGE_PW);
    return step;
}

PasswordStep clearUserPassword() {
    PasswordStep step;
    // Set explicitly to 0, the value for no password, rather than left unset, so the caller clears
    // the held UAPW; no command is queued.
    step.userChecksum = 0;
    step.saveConfiguration = true;
    step.message = "The User access on this Host PC|has been resetted!|Password Mismatch";
    return step;
}

PasswordStep lockOutCurrentClient() {
    PasswordStep step;
    // Queued whether or not the link is connected.
    step.queue.push_back(UNLOCK_CLIENT);
    step.message = "This Host now occupies the current client IP|on the connected radiometer!|Host is Valid Client";
    return step;
}

} // namespace kalto
