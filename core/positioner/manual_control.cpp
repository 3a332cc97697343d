/*
 * Only the exact start caption sends the start command; any other caption sends stop and restores
 * the start caption.
 */
#include "positioner/manual_control.h"
#include "link/command_codes.h"

namespace kalto {

RandomMoveStep nextRandomMove(const std::string& caption) {
    if (caption == kStartRandomMove) return {kStopRandomMove, POSI_START_RAND};
    return {kStartRandomMove, POSI_STOP_RAND};
}

} // namespace kalto
