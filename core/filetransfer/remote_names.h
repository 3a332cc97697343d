#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalto::filetransfer {

// Paths on the radiometer PC are written as it writes them: "C:\KALTO_R\DATA\X.IWV", a
// drive root as "C:\". They come from another computer, so every name that is to become
// a host file is checked here before anything is written.

// The components of a radiometer path: {"C:", "KALTO_R", "DATA"}; a trailing "\" adds none.
std::vector<std::string> splitRemotePath(std::string_view path);
// `dir` and `name` joined with one "\".
std::string joinRemote(std::string_view dir, std::string_view name);
// The last component of a radiometer path ("X.IWV" of "C:\DATA\X.IWV").
std::string remoteLeaf(std::string_view path);
// A drive component: one letter and ":".
bool isDriveComponent(std::string_view component);
// A single name that may become one host file or directory name: not empty, not "." or
// "..", no "/", "\", ":" and no control characters.
bool isSafeName(std::string_view name);
// Whether two radiometer names are the same one (its file system ignores letter case).
bool sameRemoteName(std::string_view a, std::string_view b);

// Where a remote file of a directory copy lands: the host directory plus the part of the
// remote path that starts with the selected directory's name (for a drive root, the part
// below it). Refused (nullopt) when the path does not lie below the selected directory
// or any component of that part is not a safe name.
std::optional<std::filesystem::path> fetchTarget(const std::filesystem::path& hostDir,
                                                 std::string_view selectedRemoteDir, std::string_view remotePath);

// The radiometer name of a host file of a directory copy: the remote directory followed
// by the file's path relative to `base` (the parent of the chosen host directory).
// Refused when a host name cannot be written as one radiometer component.
std::optional<std::string> uploadRemoteName(std::string_view remoteDir, const std::filesystem::path& base,
                                            const std::filesystem::path& file);

} // namespace kalto::filetransfer
