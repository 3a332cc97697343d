#pragma once
#include <string_view>

namespace kalto::filetransfer {

// Whether files of a radiometer directory may be deleted or renamed now.
enum class ChangeCheck {
    Allowed,
    NoAccess,      // the radiometer holds another client: "This PC does not have access rights ..."
    NeedsPassword, // the home directory, not yet authorised: the administrator password first
};

// The home directory of the radiometer PC is guarded by the administrator password,
// asked once per showing of the window (`authorised`); other directories are not.
ChangeCheck checkRemoteChange(bool clientBlocked, std::string_view currentDir, std::string_view homeDir,
                              bool authorised);

// Whether two radiometer directory paths name the same directory ("C:\KALTO_R" and
// "c:\kalto_r\").
bool sameRemoteDirectory(std::string_view a, std::string_view b);

} // namespace kalto::filetransfer
