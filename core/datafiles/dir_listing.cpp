/*
 * Lists and walks directories through opendir/readdir and stat. One scanner, list, serves all
 * three listings: it skips dot names, classifies each entry by d_type, asks stat for unknown types
 * and symbolic links so that a link counts as what it points to, and sorts the names.
 * walkDirectoryTree recurses through listDirectories, remembering each directory's device and
 * inode pair so that it enters each directory once. The remaining helpers work on plain path
 * strings.
 */
#include "datafiles/dir_listing.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <utility>
#include <sys/stat.h>

namespace kalto {

namespace {

enum class EntryType { File, Directory };

std::vector<std::string> list(const std::string& directory, EntryType wanted) {
    std::vector<std::string> names;
    // An empty directory means the current one; entries are stat'ed as directory + name, so a
    // non-empty directory must end with "/".
    DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
    // An unreadable or missing directory gives an empty list, not an error.
    if (!dir) return names;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        bool isDir = false, isFile = false;
        if (e->d_type == DT_DIR) {
            isDir = true;
        } else if (e->d_type == DT_REG) {
            isFile = true;
        } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st{};
            if (stat((directory + e->d_name).c_str(), &st) == 0) {
                isDir = S_ISDIR(st.st_mode);
                isFile = S_ISREG(st.st_mode);
            }
        }
        if ((wanted == EntryType::File && isFile) || (wanted == EntryType::Directory && isDir))
            names.emplace_back(e->d_name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> listFiles(const std::string& directory) { return list(directory, EntryType::File); }

std::vector<std::string> listFilesWithExtension(const std::string& directory, const std::string& extension) {
    auto names = listFiles(directory);
    const std::string suffix = "." + extension;
    // Names shorter than the suffix are removed before the compare, so "BRT" alone never matches
    // ".BRT".
    std::erase_if(names, [&](const std::string& n) {
        return n.size() < suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0;
    });
    return names;
}

std::vector<std::string> listDirectories(const std::string& directory) {
    return list(directory, EntryType::Directory);
}

namespace {

using DirectoryId = std::pair<dev_t, ino_t>;

// False when the walk is to stop.
bool walkFrom(const std::string& directory, const std::function<bool(const std::string&)>& visit,
              std::set<DirectoryId>& visited) {
    if (!visit(directory)) return false;
    for (const auto& name : listDirectories(directory)) {
        const std::string sub = directory + name + "/";
        struct stat st{};
        // stat rather than lstat, so a linked directory is identified by its target; a directory
        // that cannot be stat'ed or was seen before is skipped.
        if (stat(sub.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second) continue;
        if (!walkFrom(sub, visit, visited)) return false;
    }
    return true;
}

} // namespace

void walkDirectoryTree(const std::string& top, bool includeSubDirectories,
                       const std::function<bool(const std::string&)>& visit) {
    // An empty top stays empty and stands for the current directory.
    const std::string start = top.empty() || top.back() == '/' ? top : top + "/";
    if (!includeSubDirectories) {
        // Here the return value of visit is ignored, as there is nothing to stop.
        visit(start);
        return;
    }
    std::set<DirectoryId> visited;
    struct stat st{};
    // The top itself is recorded, so a link below it that leads back to it is not entered.
    if (stat(start.empty() ? "." : start.c_str(), &st) == 0) visited.insert({st.st_dev, st.st_ino});
    walkFrom(start, visit, visited);
}

bool createDirectories(const std::string& directory) {
    std::string path;
    for (size_t i = 0; i < directory.size(); ++i) {
        path += directory[i];
        // mkdir is tried for every prefix that ends with "/" and for the whole string, e.g. "a/b"
        // gives "a/" and then "a/b"; errors such as already existing are ignored, and only the
        // final stat decides the result.
        if ((directory[i] == '/' || i + 1 == directory.size()) && path != "/") mkdir(path.c_str(), 0777);
    }
    struct stat st{};
    return stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string fileNamePart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string directoryPart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // The trailing "/" is kept; a path without "/" has an empty directory part.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace kalto
