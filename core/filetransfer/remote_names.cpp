/*
 * Converts between backslash-separated radiometer paths and host paths for directory copies in
 * both directions. For a download, the selected remote directory and the file path are both split
 * into components. The selected prefix is matched case-insensitively with sameRemoteName. The
 * remaining components are then appended to the host directory, and isSafeName must accept each
 * one. For an upload, a host path relative to a base is walked and its parts are joined with
 * backslashes. A single refused component turns the whole result into nullopt, so no partial path
 * is ever returned.
 */
#include "filetransfer/remote_names.h"
#include <algorithm>
#include <cctype>

namespace kalto::filetransfer {

namespace fs = std::filesystem;

namespace {
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
}

std::vector<std::string> splitRemotePath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    // Two backslashes in a row push an empty component, and a leading backslash pushes an empty
    // first one.
    for (char c : path) {
        if (c == '\\') {
            parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    // Only a trailing empty part is skipped, which is why "C:\" yields just {"C:"}. Empty middle
    // parts stay in and later fail isSafeName.
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string joinRemote(std::string_view dir, std::string_view name) {
    std::string out(dir);
    // An empty dir gives the bare name with no leading backslash.
    if (!out.empty() && out.back() != '\\') out.push_back('\\');
    out += name;
    return out;
}

std::string remoteLeaf(std::string_view path) {
    const auto parts = splitRemotePath(path);
    return parts.empty() ? std::string() : parts.back();
}

bool isDriveComponent(std::string_view component) {
    return component.size() == 2 && std::isalpha(static_cast<unsigned char>(component[0])) && component[1] == ':';
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

bool sameRemoteName(std::string_view a, std::string_view b) {
    // Lengths must agree first, then each byte is compared after toupper, so only letters that
    // toupper maps fold together.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::optional<fs::path> fetchTarget(const fs::path& hostDir, std::string_view selectedRemoteDir,
                                    std::string_view remotePath) {
    const auto selected = splitRemotePath(selectedRemoteDir);
    const auto remote = splitRemotePath(remotePath);
    // The selection must begin with a drive, and the file must lie strictly below it; a path equal
    // to the selection is refused.
    if (selected.empty() || !isDriveComponent(selected.front()) || remote.size() <= selected.size()) return std::nullopt;
    for (size_t i = 0; i < selected.size(); ++i)
        if (!sameRemoteName(selected[i], remote[i])) return std::nullopt;
    // A drive root has no name of its own: its files go straight into the host directory.
    const size_t first = selected.size() == 1 ? 1 : selected.size() - 1;
    // With selected "C:\A\B" (3 components) first is 2, so "C:\A\B\X.IWV" becomes hostDir/B/X.IWV.
    // With "C:\A" or "C:\" first is 1, giving hostDir/A/... or hostDir/X.IWV.
    fs::path target = hostDir;
    for (size_t i = first; i < remote.size(); ++i) {
        // The check starts at first, so the drive component with its colon never reaches the host
        // path.
        if (!isSafeName(remote[i])) return std::nullopt;
        target /= remote[i];
    }
    return target;
}

std::optional<std::string> uploadRemoteName(std::string_view remoteDir, const fs::path& base, const fs::path& file) {
    // This is purely textual and does not touch the disk. It yields an empty path when no relative
    // form exists (different roots), "." when file equals base (refused by isSafeName), and ".."
    // parts when file is not under base (also refused).
    const fs::path relative = file.lexically_relative(base);
    if (relative.empty()) return std::nullopt;
    std::string out(remoteDir);
    for (const auto& part : relative) {
        const std::string name = part.string();
        if (!isSafeName(name)) return std::nullopt;
        out = joinRemote(out, name);
    }
    return out;
}

} // namespace kalto::filetransfer
