/*
 * Declares each diagnostics control that sends one radiometer command as a row of a static table
 * and runs a row through a fixed sequence. findDiagOperation maps a control name to its row.
 * runDiagOperation applies the guard, the password and the question, then the caller's prepare
 * step, then queues the command and shows the row's message. All effects go through the DiagPorts
 * callbacks, so the table and the sequence hold no state of their own.
 */
#include "positioner/diag_operations.h"
#include <iterator>
#include "link/command_codes.h"

namespace kalto {

namespace {

// The two refusal texts differ; each row names the one its password refusal shows.
constexpr const char* kAuthorisationFailed = "Password not correct!|Action aborted...|Authorisation Failed";
constexpr const char* kPasswordNotCorrect = "Password not correct!| |Password";

// Several controls may share a command: EmergencyBut and StopPositioner both stop, and ButStepGoto
// and ButMARef both send POSI_GOTO_ELAZ. Control names must stay distinct, because the lookup
// returns the first match and would hide a later row with the same name.
constexpr DiagOperation kOperations[] = {
    // Manual control.
    {"butPosiElFastUP", POSI_EL_FAST_UP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiElSlowUP", POSI_EL_SLOW_UP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiElStop", POSI_EL_STOP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiElSlowDWN", POSI_EL_SLOW_DWN, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiElFastDWN", POSI_EL_FAST_DWN, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosAzFastCW", POSI_AZ_FAST_CW, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosAzSlowCW", POSI_AZ_SLOW_CW, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiAzStop", POSI_AZ_STOP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosAzSlowCCW", POSI_AZ_SLOW_CCW, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosAzFastCCW", POSI_AZ_FAST_CCW, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"EmergencyBut", POSI_EMERG_STOP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"StopPositioner", POSI_EMERG_STOP, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    // Moves to targets (the target is written by the caller's prepare step).
    {"butPosiElGoto", POSI_GOTO_EL, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"butPosiAzGoto", POSI_GOTO_AZ, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"ButStepGoto", POSI_GOTO_ELAZ, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    {"ButMARef", POSI_GOTO_ELAZ, DiagGuard::Positioner, false, nullptr, nullptr, nullptr},
    // Driver parameters and zero offsets.
    {"butLoadPosiPars", LOAD_POSI_PARS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butStorePosiPars", STORE_POSI_PARS, DiagGuard::Positioner, false, nullptr,
     "Are you sure to overwrite the current|positioner driver parameters?|Driver Parameters",
     "Positioner driver parameters overwritten!| |Driver Parameters"},
    {"butPosiElevZeroOffs", POSI_EL_ZERO, DiagGuard::Positioner, true, kPasswordNotCorrect, nullptr,
     "Elevation Zero offset written to positioner controller.| |Positioner Controller"},
    {"butPosiAziZeroOffs", POSI_AZ_ZERO, DiagGuard::Positioner, true, kPasswordNotCorrect, nullptr,
     "Azimuth Zero offset written to positioner controller.| |Positioner Controller"},
    // Embedded radiometer PC.
    {"butRebootRadPC", REBOOT_RAD_PC, DiagGuard::Link, false, nullptr, "Are you sure to reboot radiometer PC?| |Reboot",
     nullptr},
    {"butReloadSW", RELOAD_SW, DiagGuard::Link, false, nullptr,
     "Are you sure to restart radiometer PC software?| |Restart", "Wait for 30 seconds before reconnect!| |Wait"},
    // Power failure handling (the replies bring the messages).
    {"butSetRecov", SET_RECOVERY, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butClrRecov", CLEAR_RECOVERY, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butReadRecovStat", SEND_RECOV_STAT, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butRemoveMDFs", REMOVE_MDFS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    // Radiometer configuration and azimuth offset.
    {"butStoreConf", STORE_RAD_CONFIG, DiagGuard::Link, true, nullptr,
     "You really want to overwrite|the radiometer's configuration?|Overwrite",
     "Radiometer configuration file successfully|updated on radiometer PC.|Configuration Update"},
    {"SendAziOffsetBut", SET_AZI_OFFSET, DiagGuard::Link, true, kAuthorisationFailed, nullptr,
     "Azimuth offset angle adjusted to new value!| |New Offset"},
    {"LoadAziOffsetBut", GET_AZI_OFFSET, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    // Receiver corrections (no link check: the password alone guards them).
    {"DickeCorr", DET_DICKE_CORR, DiagGuard::None, true, kAuthorisationFailed, nullptr,
     "New Dicke switch corrections determined|and stored to calibration file.|Dicke Switch Calibration"},
    {"NDCorr", DET_ND_CORR, DiagGuard::None, true, kAuthorisationFailed, nullptr,
     "Polarisation difference eliminated!| |Noise Diode Calibration"},
    {"DickeCorrLoadBut", LOAD_CAL_CORRS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"NDLoadBut", LOAD_ND_CORRS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butSendParams", SEND_CAL_PARS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
    {"butReadParams", READ_CAL_PARS, DiagGuard::Link, false, nullptr, nullptr, nullptr},
};

} // namespace

// None returns before any port is called. Link checks only linkUp. Positioner checks the link
// first, so a down link shows the connection message and never the positioner message.
bool passDiagGuard(DiagGuard guard, const DiagPorts& ports) {
    if (guard == DiagGuard::None) return true;
    if (!ports.linkUp()) {
        ports.message(kDiagNotConnected);
        return false;
    }
    if (guard == DiagGuard::Positioner && !ports.positionerPresent()) {
        ports.message(kDiagNoPositioner);
        return false;
    }
    return true;
}

// The order is guard, password, question, prepare, queue, message. Because prepare runs only after
// every check passes, a refused or declined operation never writes its payload.
bool runDiagOperation(const DiagOperation& op, const DiagPorts& ports, const std::function<void()>& prepare) {
    if (!passDiagGuard(op.guard, ports)) return false;
    // A refused password with no refusedMessage fails silently; butStoreConf is such a row.
    if (op.administrator && !ports.checkPassword(kAdministratorLevel)) {
        if (op.refusedMessage) ports.message(op.refusedMessage);
        return false;
    }
    // A declined question returns false without any message.
    if (op.question && !ports.decide(op.question)) return false;
    // An empty prepare function is skipped; the goto rows rely on the caller to pass one that
    // writes the target.
    if (prepare) prepare();
    // The message follows the queue call, so it reports a command that has already been handed
    // over.
    ports.queue(op.command);
    if (op.queuedMessage) ports.message(op.queuedMessage);
    return true;
}

// This is a linear search with an exact, case-sensitive comparison. The returned pointer refers to
// the static table and stays valid for the program's life.
const DiagOperation* findDiagOperation(const std::string& control) {
    for (const auto& op : kOperations)
        if (control == op.control) return &op;
    return nullptr;
}

} // namespace kalto
