#pragma once
// Directory listings for the file tools. Entries whose names begin with "." are hidden
// (the host's counterpart of hidden and system files) and never listed. Names come back
// sorted, so runs treat files in the same order on every file system (hourly files in
// time order, which keeps daily joins appending).
#include <functional>
#include <string>
#include <vector>

namespace kalto {

// Regular files directly in `directory` (ends with "/"), names only.
std::vector<std::string> listFiles(const std::string& directory);
// Regular files whose name ends with ".<extension>" (case-sensitive, e.g. "BRT").
std::vector<std::string> listFilesWithExtension(const std::string& directory, const std::string& extension);
// Sub-directories of `directory`, names only.
std::vector<std::string> listDirectories(const std::string& directory);

// Walks a directory tree depth first: `visit` gets `top` (with a trailing "/" added when
// missing) and then, with `includeSubDirectories`, every directory below it, each before
// its own sub-directories and siblings in name order. Links to directories are followed
// (a data disk linked into the tree is walked), but every directory is visited once
// however many links lead to it, so a link back to a parent cannot send the walk round
// for ever nor hand the same files over twice under longer names. The walk stops when
// `visit` returns false.
void walkDirectoryTree(const std::string& top, bool includeSubDirectories,
                       const std::function<bool(const std::string&)>& visit);

// Creates a directory with all missing parents; true when it exists afterwards.
bool createDirectories(const std::string& directory);

// "/a/b/c.BRT" -> "c.BRT"
std::string fileNamePart(const std::string& path);
// "/a/b/c.BRT" -> "/a/b/"
std::string directoryPart(const std::string& path);

} // namespace kalto
