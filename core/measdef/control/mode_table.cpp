/*
 * Holds a fixed table of the operating modes. Each row gives the main window's text, the states of
 * the measurement actions and the AddSkyTipCal image, the request each timer tick queues with its
 * interval, and whether the retrieval files are read. Mode 5 leaves the text and the controls
 * unchanged and polls every 300 ms; every other row polls every 500 ms. findModeRow searches the
 * table in order and returns a pointer into static storage.
 */
#include "measdef/control/mode_table.h"

#include <array>
#include "link/command_codes.h"

namespace kalto {

namespace {
using enum Cell;
// clang-format off
constexpr std::array<ModeRow, 9> kModes{{
    // mode text                          halt       resume     terminate  sky-tip    poll              ms   retrievals
    {0,   "Mode: STANDBY",              Off,       Off,       Off,       Off,       GET_GROUP_INFO,   500, false},
    {1,   "Mode: MEASUREMENT RUNNING",  On,        Off,       On,        On,        SEND_MEAS_DATA,   500, true},
    {14,  "Mode: MEASUREMENT RUNNING",  On,        Off,       On,        On,        SEND_MEAS_DATA,   500, true},
    {2,   "Mode: CALIBRATION RUNNING",  Off,       Off,       Off,       Unchanged, SEND_MEAS_DATA,   500, true},
    {3,   "Mode: MEASUREMENT HALTED",   Off,       On,        On,        Off,       GET_GROUP_INFO,   500, false},
    {4,   "Mode: ABSOLUTE CALIBRATION", Off,       Off,       Off,       Off,       SEND_ABSCAL_STAT, 500, false},
    {5,   nullptr,                      Unchanged, Unchanged, Unchanged, Unchanged, GET_AZEL_ADJ_DAT, 300, false},
    {15,  "Mode: WAITING FOR TRIGGER",  Off,       On,        On,        Off,       GET_GROUP_INFO,   500, false},
    {100, "Mode: BREAK DETECTED",       Unchanged, Unchanged, Unchanged, Unchanged, GET_GROUP_INFO,   500, false},
}};
// clang-format on
} // namespace

// The span views the constant array, so a caller may keep it for the program's whole run.
std::span<const ModeRow> modeTable() { return kModes; }

const ModeRow* findModeRow(uint8_t mode) {
    // The first matching row is returned; the modes in this table are all distinct.
    for (const ModeRow& row : kModes)
        if (row.mode == mode) return &row;
    return nullptr;
}

} // namespace kalto
