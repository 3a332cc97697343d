/*
 * Builds copy plans between host and radiometer without copying anything: each input becomes an
 * item pairing a host path with a remote path, or a refusal message. Upload plans name host files
 * through uploadRemoteName relative to a base directory. Fetch plans check names through
 * isSafeName or fetchTarget and set the direction to ToHost; upload plans leave it at its default.
 */
#include "filetransfer/copy_plan.h"
#include <algorithm>
#include <system_error>
#include "filetransfer/remote_names.h"

namespace kalto::filetransfer {

namespace fs = std::filesystem;

namespace {
void addUpload(CopyPlan& plan, const std::string& remoteDir, const fs::path& base, const fs::path& file) {
    if (auto remote = uploadRemoteName(remoteDir, base, file)) plan.items.push_back({file, std::move(*remote)});
    else plan.refused.push_back("Host name cannot be sent: " + file.string());
}

// Regular files are collected and sorted first, so items follow path order whatever order the
// iterator yields; directories are skipped silently and other entries are refused.
template <typename Iterator>
void walk(CopyPlan& plan, Iterator it, const std::string& remoteDir, const fs::path& base) {
    std::vector<fs::path> files;
    std::error_code ec;
    // An increment error ends the walk; the files found until then are still planned, and the
    // error is added as one refusal.
    for (; it != Iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code kind;
        if (it->is_regular_file(kind)) files.push_back(it->path());
        else if (!it->is_directory(kind)) plan.refused.push_back("Not a regular file: " + it->path().string());
    }
    if (ec) plan.refused.push_back("Host directory cannot be read: " + ec.message());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) addUpload(plan, remoteDir, base, f);
}
}

CopyPlan planUploadFiles(const std::vector<fs::path>& files, const std::string& remoteDir) {
    CopyPlan plan;
    // Each file's base is its own parent directory.
    for (const auto& f : files) addUpload(plan, remoteDir, f.parent_path(), f);
    return plan;
}

CopyPlan planUploadDirectory(const fs::path& hostDir, const std::string& remoteDir, bool recursive) {
    CopyPlan plan;
    // A path ending in a separator such as "data/" has no file name, so its parent path "data" is
    // walked instead; the base handed on is that directory's parent.
    const fs::path dir = hostDir.has_filename() ? hostDir : hostDir.parent_path();
    std::error_code ec;
    if (recursive) {
        fs::recursive_directory_iterator it(dir, ec);
        if (ec) plan.refused.push_back("Host directory cannot be read: " + dir.string());
        else walk(plan, it, remoteDir, dir.parent_path());
    } else {
        fs::directory_iterator it(dir, ec);
        if (ec) plan.refused.push_back("Host directory cannot be read: " + dir.string());
        else walk(plan, it, remoteDir, dir.parent_path());
    }
    return plan;
}

CopyPlan planFetchFiles(const std::vector<std::string>& names, const std::string& remoteDir, const fs::path& hostDir) {
    CopyPlan plan;
    plan.direction = CopyDirection::ToHost;
    for (const auto& name : names) {
        // Names refused by isSafeName add a message and no item; accepted ones pair hostDir/name
        // with the joined remote path.
        if (isSafeName(name)) plan.items.push_back({hostDir / name, joinRemote(remoteDir, name)});
        else plan.refused.push_back("Refused radiometer name: " + name);
    }
    return plan;
}

CopyPlan planFetchListing(const std::vector<std::string>& remotePaths, const std::string& selectedRemoteDir,
                          const fs::path& hostDir) {
    CopyPlan plan;
    plan.direction = CopyDirection::ToHost;
    for (const auto& path : remotePaths) {
        // fetchTarget decides the host path from the selected directory; a name it rejects is
        // refused with its full remote path.
        if (auto target = fetchTarget(hostDir, selectedRemoteDir, path)) plan.items.push_back({std::move(*target), path});
        else plan.refused.push_back("Refused radiometer name: " + path);
    }
    return plan;
}

} // namespace kalto::filetransfer
