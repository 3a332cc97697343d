#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "link/link_records.h"

namespace kalto::filetransfer {

// How a directory view of the radiometer PC is shown: the tree from its "\"-separated
// path, the file count and one padded line per file. The window and kalto-tool both
// show it this way.

// A size with its thousands grouped by dots: 999, 1.000, 1.234.567, 1.000.000.000.
std::string groupedSize(int64_t size);
// A time stamp as "%02d.%02d.%04d %02d:%02d" (day, month, year, hour, minute).
std::string modifiedText(int32_t stamp);
// Whether a file name passes a filter mask: "*.*" passes every name, "*.CPP" the names
// with that extension (letter case ignored).
bool matchesFilter(std::string_view name, std::string_view mask);

struct TreeNode {
    std::string caption;
    std::string path; // full radiometer path ending in "\"
    int depth = 0;    // 0 the root; a sub-directory is one deeper than the last path node
    bool folder = false; // a sub-directory of the shown directory (folder image)
};
// The path's components as a chain from the root, then the sub-directories below the last.
std::vector<TreeNode> treeNodes(const DirectoryViewReply& view);

struct FileLines {
    std::string countText;           // "%d/%d": matching files, all files
    std::vector<std::string> names;  // the matching files, in view order
    std::vector<std::string> lines;  // one shown line per matching file
};
FileLines fileLines(const DirectoryViewReply& view, std::string_view mask);

} // namespace kalto::filetransfer
