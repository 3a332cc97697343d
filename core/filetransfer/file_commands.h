#pragma once
#include <filesystem>
#include <string>
#include <vector>
#include "filetransfer/copy_plan.h"
#include "filetransfer/lan_file_link.h"

namespace kalto::filetransfer {

// The radiometer file operations of kalto-tool, with the window's rules.

// What may be changed: another client holding the radiometer refuses every change, and
// the home directory needs the administrator password (`authorised`).
struct RemoteRights {
    bool clientBlocked = false;
    std::string home;
    bool authorised = false;
};

// The directory of a radiometer path ("C:\DATA" of "C:\DATA\X.IWV"; a drive root keeps its "\").
std::string remoteParent(const std::string& path);

// "ls": the sub-directories (as "<DIR> name") and then the file lines as the window shows them.
std::vector<std::string> directoryListing(const DirectoryViewReply& view);

// "get REMOTE... LOCAL_DIR": each remote file into the host directory under its own name.
CopyPlan planFetchPaths(const std::vector<std::string>& remotePaths, const std::filesystem::path& hostDir);

// Each returns one text per thing not done (empty: all done).
std::vector<std::string> removeRemoteFiles(LanFileLink& link, const std::vector<std::string>& paths,
                                           const RemoteRights& rights);
// A file or a directory (REN_RAD_FILE or REN_RAD_DIR, by what the parent directory shows).
std::vector<std::string> renameRemote(LanFileLink& link, const std::string& from, const std::string& to,
                                      const RemoteRights& rights);
std::vector<std::string> addRemoteDirectory(LanFileLink& link, const std::string& parent, const std::string& name);
std::vector<std::string> removeRemoteDirectory(LanFileLink& link, const std::string& dir);

} // namespace kalto::filetransfer
