/*
 * Edits the editor's MDF list and its path twin in step, so both vectors always keep the same
 * length and row order. Dropped files are checked for version, then for whether the path survives
 * a CP1252 round trip and fits the batch-file string limit, and are inserted at the drop row.
 * Moves and removals first reduce the selected rows to valid, ascending, distinct indices. Removal
 * then erases from the highest row down, so earlier indices still point at the right entries.
 */
#include "measdef/batch_list.h"

#include <algorithm>

#include "common/cformat.h"
#include "common/cp1252.h"
#include "measdef/mbf_codec.h"

namespace kalto {

namespace {

// Why a path cannot go into a batch file the editor reads back, or "" when it can.
std::string batchPathProblem(const std::string& path) {
    // A path whose UTF-8 text does not come back unchanged from CP1252 holds characters CP1252
    // lacks.
    const std::string bytes = utf8ToCp1252(path);
    if (cp1252ToUtf8(bytes) != path)
        return cformat("Path of '%s' has characters a batch file cannot hold!| |File Path", path.c_str());
    // The +1 counts the terminating zero byte, so a path may hold at most kEditorMbfStringLimit -
    // 1 bytes.
    if (bytes.size() + 1 > kEditorMbfStringLimit)
        return cformat("Path of '%s' is too long for a batch file!|A batch file holds %d characters per path.|File Path",
                       path.c_str(), static_cast<int>(kEditorMbfStringLimit - 1));
    return {};
}

const char* const kListFull = "The MDF list holds 100 MDFs at most!| |MDF List";

std::vector<int> validRowsAscending(std::vector<int> rows, int count) {
    // Out-of-range rows go, then sorting and unique drop duplicates: {3, -1, 1, 1} with count 3
    // gives {1}.
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

std::string joinPath(const std::string& directory, const std::string& name) {
    // An empty directory yields the bare name, and a trailing slash is not doubled.
    if (directory.empty() || directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DropOutcome dropFilesOnBatchList(BatchList& list, const std::string& shownDirectory,
                                 const std::vector<std::string>& fileNames, int dropRow,
                                 const MdfVersionCheck& checkVersion) {
    DropOutcome outcome;
    // A drop row outside the list appends; at advances after each insertion so the dropped files
    // keep their order.
    int at = dropRow >= 0 && dropRow < list.size() ? dropRow : list.size();
    for (const std::string& name : fileNames) {
        // A full list ends the whole drop with one message, and the remaining files are neither
        // checked nor reported.
        if (list.size() >= kMaxBatchEntries) {
            outcome.messages.push_back(kListFull);
            break;
        }
        const std::string path = joinPath(shownDirectory, name);
        if (checkVersion(path) != 0) {
            outcome.messages.push_back(cformat("File version of '%s' is not correct!| |File Version", name.c_str()));
            continue;
        }
        if (auto problem = batchPathProblem(path); !problem.empty()) {
            outcome.messages.push_back(std::move(problem));
            continue;
        }
        list.shown.insert(list.shown.begin() + at, path);
        list.paths.insert(list.paths.begin() + at, path);
        ++at;
        ++outcome.added;
    }
    return outcome;
}

void moveBatchEntries(BatchList& list, const std::vector<int>& selectedRows, int dropRow) {
    const std::vector<int> rows = validRowsAscending(selectedRows, list.size());
    if (rows.empty()) return;
    const int target = dropRow >= 0 && dropRow < list.size() ? dropRow : list.size();
    BatchList moved;
    for (int r : rows) {
        moved.shown.push_back(list.shown[static_cast<size_t>(r)]);
        moved.paths.push_back(list.paths[static_cast<size_t>(r)]);
    }
    // Selected rows before the target shift it down once they are removed: rows {1, 2} dropped on
    // row 5 of 6 leave the target at 5 - 2 = 3, which is the old row 5.
    const int before = static_cast<int>(std::count_if(rows.begin(), rows.end(), [target](int r) { return r < target; }));
    removeBatchEntries(list, rows);
    const auto at = static_cast<size_t>(target - before);
    list.shown.insert(list.shown.begin() + static_cast<long>(at), moved.shown.begin(), moved.shown.end());
    list.paths.insert(list.paths.begin() + static_cast<long>(at), moved.paths.begin(), moved.paths.end());
}

void removeBatchEntries(BatchList& list, const std::vector<int>& selectedRows) {
    const std::vector<int> rows = validRowsAscending(selectedRows, list.size());
    // Erasing from the back keeps the lower indices still to be erased valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        list.shown.erase(list.shown.begin() + *it);
        list.paths.erase(list.paths.begin() + *it);
    }
}

} // namespace kalto
