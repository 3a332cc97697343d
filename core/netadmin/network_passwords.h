#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// The rules of the "Network Passwords" window, without the window: each operation
// takes what the program holds and the texts typed, and says what is to be done.

// What the window works on.
struct PasswordHolding {
    int32_t adminChecksum = 0;          // AMPW, as last set or learnt from the radiometer
    int32_t userChecksum = 0;           // UAPW of this host
    int32_t radiometerUserChecksum = 0; // a user checksum already known from the radiometer
    bool connected = false;             // commands are queued only over a live link
};

enum class PasswordFocus { None, NewPassword, Confirmation };

// What an operation does. Unset fields stay as they are.
struct PasswordStep {
    std::string message;                 // operator message, empty for none
    std::vector<uint8_t> queue;          // command codes to queue, in order
    std::optional<int32_t> adminChecksum;
    std::optional<int32_t> userChecksum;
    std::optional<bool> passwordCheckEnabled;
    bool saveConfiguration = false;
    bool closeWindow = false;
    PasswordFocus focus = PasswordFocus::None;
};

inline constexpr size_t kPasswordFieldLength = 18;
inline constexpr size_t kMinimumPasswordLength = 6;

inline constexpr const char* kAdminCorrectText = "Your Administrator password is correct!";
inline constexpr const char* kAdminWrongText = "Your Administrator password is not correct!";
inline constexpr const char* kUserWrongText = "Your user password is not correct!";

// The questions asked before an operation ("line|line|title").
inline constexpr const char* kChangeAdminQuestion = "Do you really want to change the|Administrator password?|Password";
inline constexpr const char* kClearUserQuestion = "Do you really want to reset the User access|on this Host PC?|User Access";
inline constexpr const char* kLockOutQuestion = "Do you really want to lock out the current client?| |Lock Out";

// Enter in the administrator field: whether the entry is the administrator password
// (its network checksum equals AMPW, or it is the master password).
bool administratorAccepted(std::string_view cp1252Entry, int32_t adminChecksum);

// "Change Password" after the question was answered yes.
PasswordStep changeAdministratorPassword(std::string_view newPassword, std::string_view confirmation,
                                         const PasswordHolding& holding);
// Enter in the user password field: UAPW becomes the entry's checksum.
PasswordStep enterUserPassword(std::string_view entry);
// "Lock In": keeps UAPW and asks the radiometer again.
PasswordStep lockInUserPassword();
// "Change Settings" with the "Enable Password Check" box.
PasswordStep changeUserSettings(bool checkEnabled, std::string_view newPassword, std::string_view confirmation,
                                const PasswordHolding& holding);
// "Clear User Password on this Host PC" after yes.
PasswordStep clearUserPassword();
// "Lock Out Current Client" after yes.
PasswordStep lockOutCurrentClient();

} // namespace kalto
