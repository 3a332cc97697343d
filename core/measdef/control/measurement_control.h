#pragma once
// The main window's measurement actions (halt, continue, terminate, emergency
// positioner stop) and what the reply to a batch transfer changes, as decisions the
// window carries out: a refusal, or an optional question, then a command to queue and
// the changes that follow it.
#include <cstdint>
#include <optional>
#include <string>
#include "measdef/control/control_actions.h"

namespace kalto {

constexpr const char* kNotConnected = "Not connected to radiometer!| |No Connection";
constexpr const char* kNoPositioner = "No positioner detected!| |No Positioner";
constexpr const char* kHaltQuestion = "Do you really want to interrupt the|running measurement?|Halt Measurement";
constexpr const char* kTerminateQuestion = "Do you really want to terminate the|running measurement?|Halt Measurement";

enum class BlinkChange : uint8_t { None, Start, Stop };

struct ControlDecision {
    std::string refusal;            // shown instead of acting; nothing else happens
    std::string question;           // asked first; "no" ends the action
    std::optional<uint8_t> command; // queued
    ActionChanges actions;          // applied after queuing
    BlinkChange blink = BlinkChange::None;
    bool switchContinueImage = false;
    bool refreshModeDisplay = false;

    bool refused() const { return !refusal.empty(); }
};

ControlDecision haltMeasurement(bool linkUp);        // StopMeasurement
ControlDecision continueMeasurement(bool linkUp);    // ContinueMeasurement
ControlDecision terminateMeasurement(bool linkUp);   // EndMeasurement
ControlDecision stopPositioner(bool linkUp, bool positionerPresent);
ControlDecision removeMdfs(bool linkUp);             // the diagnostics window's "Remove MDFs"

// The radiometer accepted a batch: the operating mode becomes 1 and these actions
// change; the manual-control window's acquisition timer stops as well.
constexpr uint8_t kModeAfterTransfer = kModeMeasurement;
ActionChanges transferAcceptedActions();

} // namespace kalto
