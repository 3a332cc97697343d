#pragma once
// Directory listings for the file tools. Entries whose names begin with "." are hidden
// (the host's counterpart of hidden and system files) and never listed. Names come back
// sorted, so runs treat files in the same order on every file system (hourly files in
// time order, which keeps daily joins appending).
#include <string>
#include <vector>

namespace kalto {

// Regular files directly in `directory` (ends with "/"), names only.
std::vector<std::string> listFiles(const std::string& directory);
// Regular files whose name ends with ".<extension>" (case-sensitive, e.g. "BRT").
std::vector<std::string> listFilesWithExtension(const std::string& directory, const std::string& extension);
// Sub-directories of `directory`, names only.
std::vector<std::string> listDirectories(const std::string& directory);

// Creates a directory with all missing parents; true when it exists afterwards.
bool createDirectories(const std::string& directory);

// "/a/b/c.BRT" -> "c.BRT"
std::string fileNamePart(const std::string& path);
// "/a/b/c.BRT" -> "/a/b/"
std::string directoryPart(const std::string& path);

} // namespace kalto
