/*
 * Edits a ScanTable's scan and frame rows in place for the editor's buttons and builds the texts
 * of its lists. Each step first reduces a selection to valid rows through firstSelected or
 * rowsDescending. It then checks the 100-row limits, shifts rows within the fixed arrays and
 * adjusts the count. EditOutcome reports whether anything changed and which message to show.
 * Frames are stored by scan index, and deleting or inserting scans here does not renumber them.
 */
#include "measdef/scan_editing.h"

#include <algorithm>

#include "common/cformat.h"

namespace kalto {

namespace {

const char* const kScanLimit = "No more than 100 scans can be defined!| |Scan Limit";
const char* const kFrameLimit = "No more than 100 frames can be defined!| |Frame Limit";
const char* const kNoStartScan = "No start scan selected!| |Selection Error";
const char* const kNoStopScan = "No stop scan selected!| |Selection Error";

// Selected rows within the count, highest first, each once.
std::vector<int> rowsDescending(std::vector<int> rows, int count) {
    // Example: rows {3, 1, 3, 7} with count 5 become {3, 1}. Working from the highest row keeps
    // the lower rows' indexes valid while later entries shift down.
    std::erase_if(rows, [count](int r) { return r < 0 || r >= count; });
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void openScanRow(ScanTable& t, int at) {
    // Copies rows at..count-1 up by one, from the top down so that no row is overwritten before it
    // is copied. Callers check first that the count is below the limit, because row scanCount must
    // still fit in the array.
    for (int i = t.scanCount; i > at; --i) t.setScan(i, t.scan(i - 1));
    ++t.scanCount;
}

void openFrameRow(ScanTable& t, int at) {
    for (int i = t.frameCount; i > at; --i) t.setFrame(i, t.frame(i - 1));
    ++t.frameCount;
}

// The Add messages for a missing start or stop scan; empty when both are there.
std::string missingScanSelection(std::optional<int> startScan, std::optional<int> stopScan) {
    // The start scan is checked first, so when both are missing only its message shows.
    if (!startScan) return kNoStartScan;
    if (!stopScan) return kNoStopScan;
    return {};
}

} // namespace

// Returns the lowest valid row, not the first one in vector order. For example, {4, 2, 9} with
// count 5 gives 2; with no valid row the result is nullopt.
std::optional<int> firstSelected(const std::vector<int>& rows, int count) {
    std::optional<int> first;
    for (int r : rows)
        if (r >= 0 && r < count && (!first || r < *first)) first = r;
    return first;
}

EditOutcome addScan(ScanTable& table, const ScanValues& scan) {
    if (table.scanCount >= kMaxScans) return {false, kScanLimit};
    // Writes at the current count, then increments it: with 3 scans, the new scan lands in row 3
    // and the count becomes 4.
    table.setScan(table.scanCount++, scan);
    return {true, {}};
}

EditOutcome insertScan(ScanTable& table, const std::vector<int>& selectedScans, const ScanValues& scan) {
    const auto at = firstSelected(selectedScans, table.scanCount);
    // Without a valid selection nothing changes and, unlike the frame insert, no message shows.
    // This is checked before the limit.
    if (!at) return {};
    if (table.scanCount >= kMaxScans) return {false, kScanLimit};
    openScanRow(table, *at);
    table.setScan(*at, scan);
    return {true, {}};
}

EditOutcome deleteScans(ScanTable& table, const std::vector<int>& selectedScans) {
    const std::vector<int> rows = rowsDescending(selectedScans, table.scanCount);
    for (int row : rows) {
        // Each deleted row moves every later scan down by one. The old last entry stays behind,
        // beyond the count.
        for (int i = row; i + 1 < table.scanCount; ++i) table.setScan(i, table.scan(i + 1));
        --table.scanCount;
    }
    // Changed is true when at least one selected row existed.
    return {!rows.empty(), {}};
}

EditOutcome overwriteScan(ScanTable& table, const std::vector<int>& selectedScans, const ScanValues& scan) {
    const auto at = firstSelected(selectedScans, table.scanCount);
    if (!at) return {false, "No scan selected for EDIT operation!| |Selection Error"};
    table.setScan(*at, scan);
    // The message counts from 1, so row 0 is reported as "Scan #1".
    return {true, cformat("Scan #%d has been successfully overwritten|with new specified parameters!|Edit Operation",
                          *at + 1)};
}

EditOutcome addFrame(ScanTable& table, std::optional<int> startScan, std::optional<int> stopScan, int repetitions) {
    // A missing scan selection is reported before the frame limit.
    if (auto missing = missingScanSelection(startScan, stopScan); !missing.empty()) return {false, missing};
    if (table.frameCount >= kMaxFrames) return {false, kFrameLimit};
    table.setFrame(table.frameCount++, {*startScan, *stopScan, repetitions});
    return {true, {}};
}

EditOutcome insertFrame(ScanTable& table, const std::vector<int>& selectedFrames, std::optional<int> startScan,
                        std::optional<int> stopScan, int repetitions) {
    const auto at = firstSelected(selectedFrames, table.frameCount);
    // Checks run in this order: frame selection, then start and stop scans, then the 100-frame
    // limit.
    if (!at) return {false, "No frame selected for INSERT operation!| |Selection Error"};
    if (auto missing = missingScanSelection(startScan, stopScan); !missing.empty()) return {false, missing};
    if (table.frameCount >= kMaxFrames) return {false, kFrameLimit};
    openFrameRow(table, *at);
    table.setFrame(*at, {*startScan, *stopScan, repetitions});
    return {true, {}};
}

EditOutcome deleteFrames(ScanTable& table, const std::vector<int>& selectedFrames) {
    const std::vector<int> rows = rowsDescending(selectedFrames, table.frameCount);
    for (int row : rows) {
        for (int i = row; i + 1 < table.frameCount; ++i) table.setFrame(i, table.frame(i + 1));
        --table.frameCount;
    }
    return {!rows.empty(), {}};
}

EditOutcome overwriteFrame(ScanTable& table, const std::vector<int>& selectedFrames, std::optional<int> startScan,
                           std::optional<int> stopScan, int repetitions) {
    const auto at = firstSelected(selectedFrames, table.frameCount);
    if (!at) return {false, "No frame selected for EDIT operation!| |Selection Error"};
    if (auto missing = missingScanSelection(startScan, stopScan); !missing.empty()) return {false, missing};
    table.setFrame(*at, {*startScan, *stopScan, repetitions});
    return {true, cformat("Frame #%d has been successfully overwritten|with new start/stop scans!|Edit Operation",
                          *at + 1)};
}

std::vector<std::string> scanListTexts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(cformat("     Scan #%d", i + 1));
    return texts;
}

std::vector<std::string> scanNumberTexts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(cformat("#%d", i + 1));
    return texts;
}

std::vector<std::string> frameListTexts(int count) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(cformat("     Frame #%d", i + 1));
    return texts;
}

} // namespace kalto
