/*
 * Applies decoded replies to an EthernetCom. Each handler changes the link state inside
 * updateState, then passes a snapshot or a message to display, and some queue the next command.
 * mergeStatus is the shared path by which status blocks from the status, IDENTITY and
 * measurement-data replies enter the stored status. Within the same update, diskAlarmDue decides
 * whether the display step also shows the disk alert. The before-send steps and the two special
 * replies change the link flags that pollTick checks before queuing.
 */
#include "link/reply_handlers.h"
#include <chrono>
#include <string>
#include "common/cformat.h"
#include "link/clock_sync.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/lan_frame.h"
#include "link/status_texts.h"

namespace kalto {

void mergeStatus(StatusBlock& stored, const StatusBlock& received) {
    // The four values are saved first, since replacing the whole block would overwrite them with
    // whatever the reply left in them.
    const float longitude = stored.longitude;
    const float latitude = stored.latitude;
    const float azimuth = stored.azimuth;
    const float elevation = stored.elevation;
    stored = received;
    if (!received.hasPosition) {
        stored.longitude = longitude;
        stored.latitude = latitude;
    }
    if (!received.hasAngles) {
        stored.azimuth = azimuth;
        stored.elevation = elevation;
    }
}

std::string serverChangeMessage(int32_t status) {
    std::string text;
    // Bits 1, 2, 8 and 4 report IP, subnet mask, port and gateway, in that text order; status 9
    // gives IP YES, SM NO, PN YES, GW NO.
    text += (status & 1) ? "Changed IP: YES    " : "Changed IP: NO     ";
    text += (status & 2) ? "Changed SM: YES|" : "Changed SM: NO|";
    text += (status & 8) ? "Changed PN: YES    " : "Changed PN: NO     ";
    text += (status & 4) ? "Changed GW: YES|Change Status" : "Changed GW: NO|Change Status";
    return text;
}

} // namespace kalto

namespace kalto::handlers {

namespace {
void showStatusStep(EthernetCom& com, bool connection, bool alarm) {
    // The snapshot is taken before display runs, so the display works on a copy of the state.
    const LinkState state = com.snapshot();
    com.display([&](LinkDisplay& d) {
        if (connection) d.showConnection(state);
        else d.showStatus(state);
        if (alarm) {
            d.closeMessageBox();
            d.showAlert(kDiskAlarmMessage);
        }
    });
}
}

void statusBlock(EthernetCom& com, const Reply& reply) {
    const auto& block = std::get<StatusBlock>(reply);
    // The operating mode is set before the state update, the same order the IDENTITY and
    // measurement-data handlers use.
    com.operatingMode().set(block.operatingMode);
    bool alarm = false;
    com.updateState([&](LinkState& s) {
        mergeStatus(s.status, block);
        // The alarm decision is carried out of the update so that the display step can run after
        // it.
        alarm = diskAlarmDue(s.diskAlarmCounter, block.diskMb);
        ++s.statusReplies;
    });
    showStatusStep(com, false, alarm);
}

void identity(EthernetCom& com, const Reply& reply) {
    const auto& id = std::get<IdentityRecord>(reply);
    // The channel model is built from the address and port in use when the reply arrived.
    const ChannelModel model = channelModelFrom(id, com.radiometerAddress(), com.radiometerPort());
    com.operatingMode().set(id.status.operatingMode);
    bool alarm = false;
    com.updateState([&](LinkState& s) {
        s.model = model;
        mergeStatus(s.status, id.status);
        s.adminChecksum = id.adminChecksum;
        s.radiometerPasswordCheck = id.passwordCheckEnabled;
        alarm = diskAlarmDue(s.diskAlarmCounter, id.status.diskMb);
        ++s.identityReplies;
    });
    // Clock synchronisation runs only after the state holds the new status.
    synchroniseHostClock(id.status, com.syncToGpsClock(), com.clockSetter());
    showStatusStep(com, true, alarm);
}

void passwordStatus(EthernetCom& com, const Reply& reply) {
    const auto& status = std::get<PasswordStatusReply>(reply);
    com.updateState([&](LinkState& s) {
        s.radiometerPasswordCheck = status.checkEnabled;
        s.adminChecksum = status.adminChecksum;
        s.radiometerUserChecksum = status.radiometerUserChecksum;
        s.waitingForPassword = false;
    });
}

void passwordCheck(EthernetCom& com, const Reply&) {
    com.updateState([](LinkState& s) { s.waitingForPassword = false; });
    com.display([](LinkDisplay& d) {
        d.showPasswordCorrect();
        d.saveHostConfiguration();
    });
}

void recoveryStatus(EthernetCom& com, const Reply& reply) {
    const auto& status = std::get<RecoveryStatusReply>(reply);
    com.updateState([&](LinkState& s) { s.recoveryMode = status.recoveryMode; });
    const std::string message = status.recoveryMode ? "Recovery Mode is|ACTIVATED|Mode" : "Recovery Mode is|INACTIVE|Mode";
    com.display([&](LinkDisplay& d) { d.showMessage(message); });
}

void serverIpsChange(EthernetCom& com, const Reply& reply) {
    const int32_t status = std::get<ServerIpsChangeReply>(reply).status;
    if (status >= 1) {
        const std::string message = serverChangeMessage(status);
        com.display([&](LinkDisplay& d) { d.showMessage(message); });
    }
    ServerSettings sent;
    // The settings sent with SET_SERVER_IPS are read back from the command arguments.
    com.editArguments([&](CommandArguments& a) { sent = a.newServer; });
    uint32_t address = com.radiometerAddress();
    uint16_t port = com.radiometerPort();
    // Only a changed address (bit 1) and a changed port (bit 8) replace the ones in use: status 9
    // replaces both, and status 2 replaces neither.
    if (status & 1) address = sent.address;
    if (status & 8) port = sent.port;
    com.setRadiometerAddress(address, port);
    // The radiometer PC takes its new settings a while; a stop ends the wait and the step.
    if (status < 100) {
        // Status 2, the mask change alone, waits 5 s before GET_PW_STATUS; every other value below
        // 100, zero included, queues it at once.
        if (status == 2 && !com.pauseUnlessStopped(std::chrono::milliseconds(5000))) return;
        com.Queue_Command(GET_PW_STATUS);
    } else {
        // Values of 100 and above wait 4 s and then report the lost connection without queuing
        // anything.
        if (!com.pauseUnlessStopped(std::chrono::milliseconds(4000))) return;
        com.display([](LinkDisplay& d) {
            d.showMessage("The new IP configuration has caused a connection loss!|Reconfigure the host and "
                          "cabling...|Connection Loss");
        });
    }
}

void elevationAzimuth(EthernetCom& com, const Reply& reply) {
    const auto& angles = std::get<ElevationAzimuthReply>(reply);
    com.updateState([&](LinkState& s) {
        s.status.elevation = angles.elevation;
        s.status.azimuth = angles.azimuth;
    });
}

void positionerParameters(EthernetCom& com, const Reply& reply) {
    const auto& pars = std::get<PositionerParametersReply>(reply);
    com.updateState([&](LinkState& s) {
        s.model.positionerPresent = pars.present;
        s.model.positionerParameters = pars.parameters;
    });
}

void measurementData(EthernetCom& com, const Reply& reply) {
    const auto& data = std::get<MeasurementDataReply>(reply);
    com.operatingMode().set(data.status.operatingMode);
    bool alarm = false;
    com.updateState([&](LinkState& s) {
        StatusBlock block = data.status;
        block.gpsPresent = s.status.gpsPresent; // this reply does not carry it
        mergeStatus(s.status, block);
        alarm = diskAlarmDue(s.diskAlarmCounter, block.diskMb);
        ++s.statusReplies;
        s.measurement.triggerWait = data.triggerWait;
        // The trigger time and the information keep their stored values when the reply leaves them
        // zero.
        if (data.triggerWait != 0) s.measurement.triggerTime = data.triggerTime;
        if (data.information) s.measurement.information = data.information;
        s.measurement.skyTipRunning = data.skyTipRunning;
    });
    showStatusStep(com, false, alarm);
}

void batchTransferred(EthernetCom& com, const Reply&) { com.operatingMode().set(kModeMeasurement); }

void absoluteCalibrationStatus(EthernetCom& com, const Reply& reply) {
    // Only phase 6 queues SEND_ABSCAL_RES; every other phase leaves the link as it is.
    if (std::get<AbsoluteCalibrationStatusReply>(reply).phase == 6) com.Queue_Command(SEND_ABSCAL_RES);
}

void adjustmentData(EthernetCom& com, const Reply& reply) {
    const auto& data = std::get<AdjustmentDataReply>(reply);
    com.updateState([&](LinkState& s) {
        // Only the time and the angles change; no status merge or disk alarm happens here.
        s.status.radiometerTime = data.time;
        s.status.azimuth = data.azimuth;
        s.status.elevation = data.elevation;
    });
    const LinkState state = com.snapshot();
    com.display([&](LinkDisplay& d) { d.showStatus(state); });
}

void wrongPassword(EthernetCom& com) {
    // A block left by an earlier COM_OCCUPIED is lifted, and its message box closed, before the
    // link goes down.
    if (com.clientBlocked()) {
        com.setClientBlocked(false);
        com.display([](LinkDisplay& d) { d.closeMessageBox(); });
    }
    com.setLinkUp(false);
    com.updateState([](LinkState& s) { s.waitingForPassword = true; });
    com.display([](LinkDisplay& d) { d.showWrongPassword(); });
}

void occupied(EthernetCom& com, const OccupiedReply& reply) {
    const std::string message = cformat(
        "Connection to radiometer is already occupied by another client IP: %s|Connection to radiometer "
        "blocked!|Connection Blocked",
        dottedAddress(reply.clientAddress).c_str());
    com.display([&](LinkDisplay& d) { d.showMessage(message); });
    com.updateState([&](LinkState& s) { s.adminChecksum = reply.adminChecksum; });
    // While the client is blocked, pollTick queues nothing.
    com.setClientBlocked(true);
    com.Queue_Command(IDENTITY);
}

void dropLink(EthernetCom& com) { com.setLinkUp(false); }

void announceReboot(EthernetCom& com) {
    com.display([](LinkDisplay& d) {
        // The message is shown before the link is marked down and the radiometer actions are
        // disabled.
        d.showMessage("Radiometer PC is rebooted and connection terminated.|Wait a minute to reconnect...|Rebooting "
                      "Radiometer");
    });
    com.setLinkUp(false);
    com.display([](LinkDisplay& d) {
        d.showStatusBar("Radiometer disconnected by user!", "DISCONNECTED");
        d.setRadiometerActionsEnabled(false);
    });
}

} // namespace kalto::handlers
