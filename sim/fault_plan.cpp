/*
 * Turns the fault switches into one decision per request under the mutex, so connections share the
 * skip and count budgets; skip and count only see requests that pass the command filter.
 */
#include "fault_plan.h"

namespace kalto::sim {

FaultDecision FaultPlan::take(uint8_t code) {
    std::lock_guard lock(mutex_);
    FaultDecision d;
    if (!switches_.onlyCommands.empty() && !switches_.onlyCommands.count(code)) return d;
    if (switches_.count == 0) return d;
    if (switches_.skip > 0) {
        --switches_.skip;
        return d;
    }
    d.delaySeconds = switches_.replyDelaySeconds;
    d.closeWithoutReply = switches_.closeWithoutReply;
    d.wrongFirstByte = switches_.wrongFirstByte;
    d.splitReply = switches_.splitReply;
    d.reboot = switches_.reboot;
    // A decision with no fault spends nothing, and a count of -1 never reaches zero, so it stays
    // unlimited.
    if (d.any() && switches_.count > 0) --switches_.count;
    return d;
}

} // namespace kalto::sim
