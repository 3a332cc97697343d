#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kalto {

constexpr int kMaxBatchEntries = 100;

// The editor's MDF list ("MDF List (100 MDFs max):") and its hidden twin with the full
// paths, row by row. Texts are UTF-8 as the lists show them.
struct BatchList {
    std::vector<std::string> shown;
    std::vector<std::string> paths;
    int size() const { return static_cast<int>(shown.size()); }
    bool operator==(const BatchList&) const = default;
};

// The version test of a dropped file: 0 for a readable MDF of this host's version,
// anything else refuses it (check_MDF_Version).
using MdfVersionCheck = std::function<int32_t(const std::string& path)>;

struct DropOutcome {
    int added = 0;
    std::vector<std::string> messages; // operator messages, in order
};

// Files dropped from the file list: each is version-checked; accepted ones are listed as
// the shown directory, "/" and the name, inserted before `dropRow` in their order
// (a row outside the list appends). Paths that a batch file cannot hold and entries past
// the 100th are refused with a message.
DropOutcome dropFilesOnBatchList(BatchList& list, const std::string& shownDirectory,
                                 const std::vector<std::string>& fileNames, int dropRow,
                                 const MdfVersionCheck& checkVersion);
// MDF-list entries dropped on the list: the selected rows move before `dropRow` in their order.
void moveBatchEntries(BatchList& list, const std::vector<int>& selectedRows, int dropRow);
// MDF-list entries dropped on the trash.
void removeBatchEntries(BatchList& list, const std::vector<int>& selectedRows);

// Joins a directory and a file name with one "/".
std::string joinPath(const std::string& directory, const std::string& name);
// The part after the last "/" or "\".
std::string fileNameOf(const std::string& path);

} // namespace kalto
