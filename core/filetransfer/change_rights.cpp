/*
 * Decides whether radiometer files may be changed: a blocked client is refused first, then an
 * unauthorised change in the home directory needs the password.
 */
#include "filetransfer/change_rights.h"
#include "filetransfer/remote_names.h"

namespace kalto::filetransfer {

bool sameRemoteDirectory(std::string_view a, std::string_view b) {
    const auto x = splitRemotePath(a), y = splitRemotePath(b);
    // A path that splits into no parts never matches, not even itself.
    if (x.empty() || x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!sameRemoteName(x[i], y[i])) return false;
    return true;
}

ChangeCheck checkRemoteChange(bool clientBlocked, std::string_view currentDir, std::string_view homeDir,
                              bool authorised) {
    if (clientBlocked) return ChangeCheck::NoAccess;
    if (!authorised && sameRemoteDirectory(currentDir, homeDir)) return ChangeCheck::NeedsPassword;
    return ChangeCheck::Allowed;
}

} // namespace kalto::filetransfer
