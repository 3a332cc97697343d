/*
 * Turns a radiometer directory view into display text: thousands-grouped sizes, dated time stamps,
 * a mask filter, the tree nodes of the path and its sub-directories, and one aligned line per
 * matching file. fileLines filters with matchesFilter and formats each line with groupedSize and
 * modifiedText, while treeNodes ignores the mask.
 */
#include "filetransfer/directory_lines.h"
#include <algorithm>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "filetransfer/remote_names.h"

namespace kalto::filetransfer {

// Recursion peels off three digits at a time: 1234567 gives groupedSize(1234) + ".567", which is
// "1" + ".234" + ".567". Negative sizes are below 1000 and come back ungrouped.
std::string groupedSize(int64_t size) {
    if (size < 1000) return std::to_string(size);
    return groupedSize(size / 1000) + cformat(".%03d", static_cast<int>(size % 1000));
}

std::string modifiedText(int32_t stamp) {
    const CalendarTime t = decodeTimestamp(stamp);
    return cformat("%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
}

bool matchesFilter(std::string_view name, std::string_view mask) {
    // An empty mask passes every name, like "*.*". A mask that does not start with "*." must match
    // the whole name.
    if (mask == "*.*" || mask.empty()) return true;
    if (mask.substr(0, 2) != "*.") return sameRemoteName(name, mask);
    const std::string_view extension = mask.substr(2);
    // Only the text after the last dot counts, so "A.B.CPP" matches "*.CPP". A name with no dot
    // never matches an extension mask.
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && sameRemoteName(name.substr(dot + 1), extension);
}

std::vector<TreeNode> treeNodes(const DirectoryViewReply& view) {
    std::vector<TreeNode> nodes;
    std::string path;
    for (const auto& part : splitRemotePath(view.currentPath)) {
        // Each node's path is the running prefix. For the components C: and DATA the nodes get
        // "C:\" at depth 0 and "C:\DATA\" at depth 1, and the sub-directories sit at depth 2.
        path += part + "\\";
        nodes.push_back({part, path, static_cast<int>(nodes.size()), false});
    }
    const int depth = static_cast<int>(nodes.size());
    for (const auto& sub : view.subDirectories) nodes.push_back({sub, path + sub + "\\", depth, true});
    return nodes;
}

FileLines fileLines(const DirectoryViewReply& view, std::string_view mask) {
    FileLines out;
    std::vector<const RemoteFileEntry*> shown;
    size_t longest = 0;
    // This first pass keeps the matching files and the longest matching name, which sets the width
    // of the name column.
    for (const auto& file : view.files) {
        if (!matchesFilter(file.name, mask)) continue;
        shown.push_back(&file);
        longest = std::max(longest, file.name.size());
    }
    out.countText = cformat("%d/%d", static_cast<int>(shown.size()), static_cast<int>(view.files.size()));
    for (const auto* file : shown) {
        std::string line = file->name;
        // Names are padded to the longest name plus three spaces, and the size is then
        // right-aligned in 13 characters.
        line.resize(longest + 3, ' ');
        line += cformat("%13s", groupedSize(file->size).c_str());
        line += "   " + modifiedText(file->modified);
        out.names.push_back(file->name);
        out.lines.push_back(std::move(line));
    }
    return out;
}

} // namespace kalto::filetransfer
