/*
 * Radiometer file operations for kalto-tool, built on LanFileLink. Each checks its input or the
 * change rights first, then runs one command, and turns a refusal or a missing answer into one
 * text per thing not done. remoteParent supplies the directory that checkRemoteChange judges, and
 * planFetchPaths builds a CopyPlan for the copy thread.
 */
#include "filetransfer/file_commands.h"
#include <algorithm>
#include "filetransfer/change_rights.h"
#include "filetransfer/directory_lines.h"
#include "filetransfer/remote_names.h"
#include "link/command_codes.h"

namespace kalto::filetransfer {

namespace {
std::string refusal(ChangeCheck check, const std::string& path) {
    // Any check other than NoAccess is reported as needing the administrator password; the callers
    // have already filtered out Allowed.
    if (check == ChangeCheck::NoAccess) return "This PC does not have access rights on Host PC: " + path;
    return "Not authorized in the home directory (administrator password needed): " + path;
}
}

std::string remoteParent(const std::string& path) {
    const auto parts = splitRemotePath(path);
    // An empty path has an empty parent, and a bare drive is its own root: "C:" gives "C:\".
    if (parts.size() <= 1) return parts.empty() ? std::string() : parts.front() + "\\";
    std::string out = parts.front();
    // Joins every component but the last. With two components only the drive remains and gets its
    // "\" back, while longer parents end without one.
    for (size_t i = 1; i + 1 < parts.size(); ++i) out = joinRemote(out, parts[i]);
    return parts.size() == 2 ? out + "\\" : out;
}

std::vector<std::string> directoryListing(const DirectoryViewReply& view) {
    std::vector<std::string> out;
    for (const auto& d : view.subDirectories) out.push_back("<DIR> " + d);
    // The "*.*" mask lists every file, whatever filter the window uses.
    for (auto& line : fileLines(view, "*.*").lines) out.push_back(std::move(line));
    return out;
}

CopyPlan planFetchPaths(const std::vector<std::string>& remotePaths, const std::filesystem::path& hostDir) {
    CopyPlan plan;
    plan.direction = CopyDirection::ToHost;
    for (const auto& path : remotePaths) {
        const auto parts = splitRemotePath(path);
        // A path needs a drive component first and a leaf that isSafeName accepts. Only the leaf
        // is kept on the host, so "C:\DATA\X.IWV" goes to hostDir/X.IWV.
        if (parts.size() >= 2 && isDriveComponent(parts.front()) && isSafeName(parts.back()))
            plan.items.push_back({hostDir / parts.back(), path});
        else plan.refused.push_back("Refused radiometer name: " + path);
    }
    return plan;
}

std::vector<std::string> removeRemoteFiles(LanFileLink& link, const std::vector<std::string>& paths,
                                           const RemoteRights& rights) {
    std::vector<std::string> problems;
    for (const auto& path : paths) {
        // Rights are checked for each path against its own parent. A refusal or a missing answer
        // for one file does not stop the rest.
        const ChangeCheck check = checkRemoteChange(rights.clientBlocked, remoteParent(path), rights.home, rights.authorised);
        if (check != ChangeCheck::Allowed) problems.push_back(refusal(check, path));
        else if (!link.run(DEL_RAD_FILE, [&](CommandArguments& a) { a.deleteFile = path; }))
            problems.push_back("Not deleted (no answer): " + path);
    }
    return problems;
}

std::vector<std::string> renameRemote(LanFileLink& link, const std::string& from, const std::string& to,
                                      const RemoteRights& rights) {
    const ChangeCheck check = checkRemoteChange(rights.clientBlocked, remoteParent(from), rights.home, rights.authorised);
    if (check != ChangeCheck::Allowed) return {refusal(check, from)};
    // The parent's view decides whether the leaf is a sub-directory; a leaf not listed there is
    // renamed as a file.
    const auto view = link.changeDirectory(remoteParent(from));
    if (!view) return {"No directory view from the radiometer for " + remoteParent(from)};
    const std::string leaf = remoteLeaf(from);
    const bool directory = std::any_of(view->subDirectories.begin(), view->subDirectories.end(),
                                       [&](const std::string& d) { return sameRemoteName(d, leaf); });
    const bool ran = directory ? link.run(REN_RAD_DIR, [&](CommandArguments& a) { a.renameDirectory = {from, to}; })
                               : link.run(REN_RAD_FILE, [&](CommandArguments& a) { a.renameFile = {from, to}; });
    if (!ran) return {"Not renamed (no answer): " + from};
    return {};
}

std::vector<std::string> addRemoteDirectory(LanFileLink& link, const std::string& parent, const std::string& name) {
    // Names that isSafeName rejects are refused before anything is sent. Unlike renaming and file
    // removal, no rights check is made here.
    if (!isSafeName(name)) return {"Not a single directory name: " + name};
    if (!link.run(ADD_SUB_DIR, [&](CommandArguments& a) { a.addSubDirectory = {parent, name}; }))
        return {"Not created (no answer): " + joinRemote(parent, name)};
    return {};
}

std::vector<std::string> removeRemoteDirectory(LanFileLink& link, const std::string& dir) {
    // A path of fewer than two components is a drive or empty, and is never sent with
    // DEL_RADAR_DIR.
    if (splitRemotePath(dir).size() < 2) return {"A drive is not removed: " + dir};
    if (!link.run(DEL_RADAR_DIR, [&](CommandArguments& a) { a.deleteDirectory = dir; }))
        return {"Not removed (no answer): " + dir};
    return {};
}

} // namespace kalto::filetransfer
