#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kalto::filetransfer {

enum class CopyDirection { ToRadiometer, ToHost };

// One file of a copy: the host file and its radiometer name.
struct CopyItem {
    std::filesystem::path hostPath;
    std::string remoteName;
};

// The files of one copy operation, and the names refused while planning it (each counts
// as a file not copied and is reported).
struct CopyPlan {
    CopyDirection direction = CopyDirection::ToRadiometer;
    std::vector<CopyItem> items;
    std::vector<std::string> refused;
};

// Host to radiometer. Selected files go into the radiometer directory under their own
// names; a directory copy keeps the chosen directory's name and (with sub-directories)
// its structure below the radiometer directory. Entries that cannot be listed, are not
// regular files or cannot be written as radiometer names are refused.
CopyPlan planUploadFiles(const std::vector<std::filesystem::path>& files, const std::string& remoteDir);
CopyPlan planUploadDirectory(const std::filesystem::path& hostDir, const std::string& remoteDir, bool recursive);

// Radiometer to host. Selected files of the shown radiometer directory go into the host
// directory; the paths of a listing go below it as `fetchTarget` places them. A name
// that would place a file anywhere else is refused, never written.
CopyPlan planFetchFiles(const std::vector<std::string>& names, const std::string& remoteDir,
                        const std::filesystem::path& hostDir);
CopyPlan planFetchListing(const std::vector<std::string>& remotePaths, const std::string& selectedRemoteDir,
                          const std::filesystem::path& hostDir);

} // namespace kalto::filetransfer
