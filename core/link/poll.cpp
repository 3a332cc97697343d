/*
 * Maps an operating mode to its polling interval and request through the mode table, and runs one
 * measurement-timer tick on an EthernetCom.
 */
#include "link/poll.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/mode_table.h"

namespace kalto {

std::optional<PollChoice> pollChoiceFor(uint8_t mode) {
    const ModeRow* row = findModeRow(mode);
    if (!row) return std::nullopt;
    return PollChoice{row->pollIntervalMs, row->pollCommand};
}

std::optional<int> pollTick(EthernetCom& com, bool measurementDataAllowed) {
    const uint8_t mode = com.operatingMode().get();
    if (!com.linkUp() || com.clientBlocked()) return std::nullopt;
    const auto choice = pollChoiceFor(mode);
    if (!choice) return std::nullopt;
    const bool dataPoll = choice->command == SEND_MEAS_DATA;
    // A data poll that is not allowed becomes GET_GROUP_INFO, yet the mode's interval is still
    // returned.
    com.Queue_Command(dataPoll && !measurementDataAllowed ? uint8_t(GET_GROUP_INFO) : choice->command);
    return choice->intervalMs;
}

} // namespace kalto
