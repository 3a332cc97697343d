#include "link/poll.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

std::optional<PollChoice> pollChoiceFor(uint8_t mode) {
    switch (mode) {
    case 0:
    case 3:
    case 15:
    case 100: return PollChoice{500, GET_GROUP_INFO};
    case 1:
    case 2:
    case 14: return PollChoice{500, SEND_MEAS_DATA};
    case 4: return PollChoice{500, SEND_ABSCAL_STAT};
    case 5: return PollChoice{300, GET_AZEL_ADJ_DAT};
    default: return std::nullopt;
    }
}

std::optional<int> pollTick(EthernetCom& com) {
    const uint8_t mode = com.operatingMode().get();
    if (!com.linkUp() || com.clientBlocked()) return std::nullopt;
    const auto choice = pollChoiceFor(mode);
    if (!choice) return std::nullopt;
    com.Queue_Command(choice->command);
    return choice->intervalMs;
}

} // namespace kalto
