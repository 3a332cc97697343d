/*
 * Holds the one constant table of operating-mode rows and answers lookups with a linear scan over
 * its nine rows. modeFieldText goes through findModeRow, so a value missing from the table and a
 * row whose text is null both give no text.
 */
#include "link/mode_table.h"

#include <array>
#include "link/command_codes.h"

namespace kalto {

namespace {
using enum Cell;
// clang-format off
constexpr std::array<ModeRow, 9> kModes{{
    // mode                     text                          halt       resume     terminate  sky-tip    poll              ms   retrievals measuring
    {kModeStandby,             "Mode: STANDBY",              Off,       Off,       Off,       Off,       GET_GROUP_INFO,   500, false, false},
    {kModeMeasurement,         "Mode: MEASUREMENT RUNNING",  On,        Off,       On,        On,        SEND_MEAS_DATA,   500, true,  true},
    {kModeMeasurement14,       "Mode: MEASUREMENT RUNNING",  On,        Off,       On,        On,        SEND_MEAS_DATA,   500, true,  true},
    {kModeCalibration,         "Mode: CALIBRATION RUNNING",  Off,       Off,       Off,       Unchanged, SEND_MEAS_DATA,   500, true,  false},
    {kModeHalted,              "Mode: MEASUREMENT HALTED",   Off,       On,        On,        Off,       GET_GROUP_INFO,   500, false, false},
    {kModeAbsoluteCalibration, "Mode: ABSOLUTE CALIBRATION", Off,       Off,       Off,       Off,       SEND_ABSCAL_STAT, 500, false, false},
    {kModeAdjustmentScan,      nullptr,                      Unchanged, Unchanged, Unchanged, Unchanged, GET_AZEL_ADJ_DAT, 300, false, false},
    {kModeWaitingForTrigger,   "Mode: WAITING FOR TRIGGER",  Off,       On,        On,        Off,       GET_GROUP_INFO,   500, false, true},
    {kModeBreakDetected,       "Mode: BREAK DETECTED",       Unchanged, Unchanged, Unchanged, Unchanged, GET_GROUP_INFO,   500, false, true},
}};
// clang-format on
} // namespace

// The span views a static array, so it stays valid for the whole run of the program.
std::span<const ModeRow> modeTable() { return kModes; }

// Returns the first row whose mode matches, or nullptr when none does; callers must check for that
// before using the row.
const ModeRow* findModeRow(uint8_t mode) {
    for (const ModeRow& row : kModes)
        if (row.mode == mode) return &row;
    return nullptr;
}

std::optional<std::string_view> modeFieldText(uint8_t operatingMode) {
    const ModeRow* row = findModeRow(operatingMode);
    // A null text pointer is treated the same as a missing row, so both give an empty optional.
    if (!row || !row->text) return std::nullopt;
    return row->text;
}

} // namespace kalto
