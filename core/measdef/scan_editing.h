#pragma once
#include <optional>
#include <string>
#include <vector>

#include "measdef/measurement_definition.h"

namespace kalto {

// The result of an editing step on the scan and frame lists: whether the table changed
// and the operator message to show (empty when none).
struct EditOutcome {
    bool changed = false;
    std::string message;
};

// Selections are the selected rows of a list in any order; rows beyond the table's
// count are ignored. Frames store scan indexes and keep them when scans move.
EditOutcome addScan(ScanTable& table, const ScanValues& scan);
EditOutcome insertScan(ScanTable& table, const std::vector<int>& selectedScans, const ScanValues& scan);
EditOutcome deleteScans(ScanTable& table, const std::vector<int>& selectedScans);
EditOutcome overwriteScan(ScanTable& table, const std::vector<int>& selectedScans, const ScanValues& scan);

// startScan and stopScan are the first selected rows of the start-scan and stop-scan lists.
EditOutcome addFrame(ScanTable& table, std::optional<int> startScan, std::optional<int> stopScan, int repetitions);
EditOutcome insertFrame(ScanTable& table, const std::vector<int>& selectedFrames, std::optional<int> startScan,
                        std::optional<int> stopScan, int repetitions);
EditOutcome deleteFrames(ScanTable& table, const std::vector<int>& selectedFrames);
EditOutcome overwriteFrame(ScanTable& table, const std::vector<int>& selectedFrames, std::optional<int> startScan,
                           std::optional<int> stopScan, int repetitions);

// The first selected row that names an existing entry.
std::optional<int> firstSelected(const std::vector<int>& rows, int count);

// List texts: "     Scan #%d", the start/stop-scan lists' "#%d", "     Frame #%d" (from 1).
std::vector<std::string> scanListTexts(int count);
std::vector<std::string> scanNumberTexts(int count);
std::vector<std::string> frameListTexts(int count);

} // namespace kalto
