/*
 * Builds each measurement action as a ControlDecision: with the link down every action is refused
 * with kNotConnected, otherwise it sets the command to queue, an optional question and the action
 * changes applied afterwards. Halt starts blinking and enables continue, end and manual control;
 * continue reverses that, stops blinking and also disables Connect and SendCFG.
 */
#include "measdef/control/measurement_control.h"

#include "link/command_codes.h"

namespace kalto {

namespace {
using enum ControlAction;

ControlDecision refusedUnlessConnected(bool linkUp) {
    ControlDecision d;
    // Only the refusal is filled; each caller returns d at once, so nothing else gets set.
    if (!linkUp) d.refusal = kNotConnected;
    return d;
}
} // namespace

ControlDecision haltMeasurement(bool linkUp) {
    ControlDecision d = refusedUnlessConnected(linkUp);
    if (d.refused()) return d;
    d.question = kHaltQuestion;
    d.command = HALT_MEAS;
    d.actions = {{StopMeasurement, false}, {ContinueMeasurement, true}, {EndMeasurement, true}, {ManualControl, true}};
    d.blink = BlinkChange::Start;
    d.refreshModeDisplay = true;
    return d;
}

ControlDecision continueMeasurement(bool linkUp) {
    ControlDecision d = refusedUnlessConnected(linkUp);
    if (d.refused()) return d;
    d.command = CONTINUE_MEAS;
    d.actions = {{StopMeasurement, true}, {EndMeasurement, true}, {ContinueMeasurement, false},
                 {ManualControl, false},  {Connect, false},       {SendCFG, false}};
    d.blink = BlinkChange::Stop;
    d.switchContinueImage = true;
    d.refreshModeDisplay = true;
    return d;
}

ControlDecision terminateMeasurement(bool linkUp) {
    ControlDecision d = refusedUnlessConnected(linkUp);
    if (d.refused()) return d;
    d.question = kTerminateQuestion;
    // The radiometer ends the running batch on this command.
    d.command = START_MEAS;
    return d;
}

ControlDecision stopPositioner(bool linkUp, bool positionerPresent) {
    ControlDecision d = refusedUnlessConnected(linkUp);
    if (d.refused()) return d;
    // The link is checked first, so a down link reports kNotConnected even without a positioner.
    if (!positionerPresent) {
        d.refusal = kNoPositioner;
        return d;
    }
    d.command = POSI_EMERG_STOP;
    return d;
}

ControlDecision removeMdfs(bool linkUp) {
    ControlDecision d = refusedUnlessConnected(linkUp);
    if (!d.refused()) d.command = REMOVE_MDFS;
    return d;
}

ActionChanges transferAcceptedActions() {
    // The same changes continueMeasurement applies, without any blink, image or mode-display
    // change.
    return {{StopMeasurement, true}, {EndMeasurement, true}, {ContinueMeasurement, false},
            {ManualControl, false},  {Connect, false},       {SendCFG, false}};
}

} // namespace kalto
