/*
 * Maps each one-byte LAN protocol command code to its name, request layout and handler, and reads
 * requests that follow a layout. Each row gives the code, the name, a layout string, an optional
 * dedicated parser and a handler. Rows with a parser leave the layout empty. findCommand gives
 * constant-time lookup by code, and commandByName serves text such as the simulator's
 * --fault-commands option. parseLayout and readField turn a layout into values in a ParsedRequest.
 */
#include "protocol/command_table.h"
#include <array>
#include <cstdlib>
#include <cstring>
#include "protocol/command_codes.h"
#include "protocol/commands.h"

namespace kalto::sim {

using namespace commands;

const std::vector<CommandEntry>& commandTable() {
    // Row order only groups the commands; lookups go through findCommand's index or a name scan.
    // Several codes share one handler, such as manualMove, zeroHere, randomMove, renameEntry and
    // acknowledge. A layout such as "i32*5" means five i32 fields read in order.
    static const std::vector<CommandEntry> table = {
        // Connection and system
        {GET_GROUP_INFO, "GET_GROUP_INFO", "", nullptr, groupInfo},
        {IDENTITY, "IDENTITY", "", nullptr, identity},
        {UNLOCK_CLIENT, "UNLOCK_CLIENT", "", nullptr, acknowledge},
        {RELOAD_SW, "RELOAD_SW", "", nullptr, reloadSoftware},
        {REBOOT_RAD_PC, "REBOOT_RAD_PC", "", nullptr, reboot},
        {SHUTDOWN_RADAR_PC, "SHUTDOWN_RADAR_PC", "", nullptr, shutdown},
        {REMOVE_MDFS, "REMOVE_MDFS", "", nullptr, removeDefinitions},
        {SEND_RECOV_STAT, "SEND_RECOV_STAT", "", nullptr, recoveryStatus},
        {SET_RECOVERY, "SET_RECOVERY", "", nullptr, setRecovery},
        {CLEAR_RECOVERY, "CLEAR_RECOVERY", "", nullptr, clearRecovery},
        {STORE_RAD_CONFIG, "STORE_RAD_CONFIG", "i32*5", nullptr, storeConfiguration},
        // Passwords
        {PW_CHECK, "PW_CHECK", "", nullptr, acknowledge},
        {CHANGE_PW, "CHANGE_PW", "u8", nullptr, changePassword},
        {GET_PW_STATUS, "GET_PW_STATUS", "", nullptr, passwordStatus},
        {CHANGE_ADMIN_PW, "CHANGE_ADMIN_PW", "i32", nullptr, changeAdminPassword},
        // Network
        {GET_SERVER_IPS, "GET_SERVER_IPS", "", nullptr, serverAddresses},
        {SET_SERVER_IPS, "SET_SERVER_IPS", "ip ip ip port", nullptr, setServerAddresses},
        {GET_RAD_HOMEDIR, "GET_RAD_HOMEDIR", "", nullptr, homeDirectory},
        // File system
        {SEND_CURR_DIR_TREE, "SEND_CURR_DIR_TREE", "u8", nullptr, driveView},
        {CHANGE_CURR_DIR_TREE, "CHANGE_CURR_DIR_TREE", "text", nullptr, changeDirectory},
        {GET_RAD_TREE, "GET_RAD_TREE", "text", nullptr, directoryTree},
        {GET_RAD_DIR, "GET_RAD_DIR", "text", nullptr, directoryFiles},
        {SEND_FILE, "SEND_FILE", "", parseFileBlock, storeFile},
        {APPEND_FILE, "APPEND_FILE", "", parseFileBlock, appendFile},
        {RECEIVE_FILE, "RECEIVE_FILE", "text", nullptr, firstChunk},
        {RECEIVE_APPEND_FILE, "RECEIVE_APPEND_FILE", "text", nullptr, nextChunk},
        {DEL_RAD_FILE, "DEL_RAD_FILE", "text", nullptr, deleteFile},
        {REN_RAD_FILE, "REN_RAD_FILE", "text text", nullptr, renameEntry},
        {REN_RAD_DIR, "REN_RAD_DIR", "text text", nullptr, renameEntry},
        {ADD_SUB_DIR, "ADD_SUB_DIR", "text text", nullptr, addDirectory},
        {DEL_RADAR_DIR, "DEL_RADAR_DIR", "text", nullptr, deleteDirectory},
        // Positioner
        {GET_EL_AZ, "GET_EL_AZ", "", nullptr, elevationAzimuth},
        {LOAD_POSI_PARS, "LOAD_POSI_PARS", "", nullptr, loadDriverParameters},
        {STORE_POSI_PARS, "STORE_POSI_PARS", "i32*6", nullptr, storeDriverParameters},
        {POSI_AZ_SLOW_CW, "POSI_AZ_SLOW_CW", "", nullptr, manualMove},
        {POSI_AZ_SLOW_CCW, "POSI_AZ_SLOW_CCW", "", nullptr, manualMove},
        {POSI_AZ_FAST_CW, "POSI_AZ_FAST_CW", "", nullptr, manualMove},
        {POSI_AZ_FAST_CCW, "POSI_AZ_FAST_CCW", "", nullptr, manualMove},
        {POSI_AZ_STOP, "POSI_AZ_STOP", "", nullptr, manualMove},
        {POSI_EL_SLOW_UP, "POSI_EL_SLOW_UP", "", nullptr, manualMove},
        {POSI_EL_SLOW_DWN, "POSI_EL_SLOW_DWN", "", nullptr, manualMove},
        {POSI_EL_FAST_UP, "POSI_EL_FAST_UP", "", nullptr, manualMove},
        {POSI_EL_FAST_DWN, "POSI_EL_FAST_DWN", "", nullptr, manualMove},
        {POSI_EL_STOP, "POSI_EL_STOP", "", nullptr, manualMove},
        {POSI_EL_ZERO, "POSI_EL_ZERO", "", nullptr, zeroHere},
        {POSI_AZ_ZERO, "POSI_AZ_ZERO", "", nullptr, zeroHere},
        {POSI_GOTO_ELAZ, "POSI_GOTO_ELAZ", "f32 f32", nullptr, gotoAngles},
        {POSI_GOTO_EL, "POSI_GOTO_EL", "f32", nullptr, gotoElevation},
        {POSI_GOTO_AZ, "POSI_GOTO_AZ", "f32", nullptr, gotoAzimuth},
        {POSI_START_RAND, "POSI_START_RAND", "", nullptr, randomMove},
        {POSI_STOP_RAND, "POSI_STOP_RAND", "", nullptr, randomMove},
        {POSI_EMERG_STOP, "POSI_EMERG_STOP", "", nullptr, emergencyStop},
        {SET_AZI_OFFSET, "SET_AZI_OFFSET", "f32", nullptr, setAzimuthOffset},
        {GET_AZI_OFFSET, "GET_AZI_OFFSET", "", nullptr, azimuthOffset},
        // Sensors and receiver diagnostics
        {ACQU_SENS_DAT, "ACQU_SENS_DAT", "i32", nullptr, sensorVoltage},
        {LOAD_SENS_CAL, "LOAD_SENS_CAL", "", nullptr, loadSensorCalibration},
        {SEND_SENS_CAL, "SEND_SENS_CAL", "i32*8 f32*16", nullptr, storeSensorCalibration},
        {GET_SENS_VOLTS, "GET_SENS_VOLTS", "", nullptr, sensorVoltages},
        {LOAD_CAL_CORRS, "LOAD_CAL_CORRS", "", nullptr, dickeCorrections},
        {LOAD_ND_CORRS, "LOAD_ND_CORRS", "", nullptr, noiseDiodeTemperatures},
        {DET_DICKE_CORR, "DET_DICKE_CORR", "i32", nullptr, determineDickeCorrections},
        {DET_ND_CORR, "DET_ND_CORR", "i32", nullptr, determineNoiseDiodeCorrections},
        {SEND_CAL_PARS, "SEND_CAL_PARS", "i32 i32", nullptr, storeCalibrationParameters},
        {READ_CAL_PARS, "READ_CAL_PARS", "", nullptr, calibrationParameters},
        {START_SWITCHING, "START_SWITCHING", "i32 i32", nullptr, startSwitching},
        {STOP_SWITCHING, "STOP_SWITCHING", "i32", nullptr, stopSwitching},
        {START_CHAN_VOLTS, "START_CHAN_VOLTS", "", nullptr, startChannelVoltages},
        {STOP_CHAN_VOLTS, "STOP_CHAN_VOLTS", "", nullptr, stopChannelVoltages},
        {GET_NDDS_STATUS, "GET_NDDS_STATUS", "", nullptr, switchStates},
        {GET_CHAN_VOLTS, "GET_CHAN_VOLTS", "", nullptr, channelVoltages},
        {SET_NDDS, "SET_NDDS", "i32 i32", nullptr, setSwitchStates},
        // Measurement
        {TRANSFER_MBF, "TRANSFER_MBF", "", parseBatchTransfer, transferBatch},
        {START_MEAS, "START_MEAS", "", nullptr, terminateBatch},
        {SEND_MEAS_DATA, "SEND_MEAS_DATA", "", nullptr, measurementData},
        {HALT_MEAS, "HALT_MEAS", "", nullptr, haltMeasurement},
        {CONTINUE_MEAS, "CONTINUE_MEAS", "", nullptr, continueMeasurement},
        {GET_SKD_TIMING, "GET_SKD_TIMING", "", nullptr, skyTipTiming},
        {START_SKD, "START_SKD", "", nullptr, startSkyTip},
        // Absolute calibration, adjustment scan, calibration history
        {SEND_ABSCAL_INFO, "SEND_ABSCAL_INFO", "", parseAbsoluteCalibrationStart, startAbsoluteCalibration},
        {SEND_ABSCAL_STAT, "SEND_ABSCAL_STAT", "", nullptr, absoluteCalibrationStatus},
        {ABSCAL_CONT, "ABSCAL_CONT", "", nullptr, continueAbsoluteCalibration},
        {ABSCAL_CANCEL, "ABSCAL_CANCEL", "", nullptr, cancelAbsoluteCalibration},
        {SEND_ABSCAL_RES, "SEND_ABSCAL_RES", "", nullptr, absoluteCalibrationResults},
        {START_AZEL_ADJ, "START_AZEL_ADJ", "u8 i32 f32", nullptr, startAdjustmentScan},
        {GET_AZEL_ADJ_DAT, "GET_AZEL_ADJ_DAT", "", nullptr, adjustmentData},
        {TERM_ADJ_SCAN, "TERM_ADJ_SCAN", "", nullptr, terminateAdjustmentScan},
        {GET_CAL_HIST, "GET_CAL_HIST", "i32 i32", nullptr, calibrationEntry},
        {GET_ALL_CALS, "GET_ALL_CALS", "", nullptr, allCalibrations},
        {GET_REC_HIST_DAT, "GET_REC_HIST_DAT", "i32", nullptr, calibrationHistory},
        {OVERW_CAL, "OVERW_CAL", "i32 i32", nullptr, useCalibration},
        {DEL_CAL, "DEL_CAL", "i32 i32", nullptr, deleteCalibration},
    };
    return table;
}

const CommandEntry* findCommand(uint8_t code) {
    // The index is built from the table on the first call, and C++ runs this static initialisation
    // once even with concurrent callers. Codes without a row stay null, and if two rows shared a
    // code the later one would win.
    static const auto index = [] {
        std::array<const CommandEntry*, 256> byCode{};
        for (const auto& entry : commandTable()) byCode[entry.code] = &entry;
        return byCode;
    }();
    // Every uint8_t value is a valid index into the 256 slots. Callers must handle nullptr for
    // codes without a row.
    return index[code];
}

// The comparison is exact and case-sensitive. The first row with that name is returned, and an
// unknown name yields nullopt.
std::optional<uint8_t> commandByName(std::string_view name) {
    for (const auto& entry : commandTable())
        if (name == entry.name) return entry.code;
    return std::nullopt;
}

namespace {
// Reads one layout token `kind` from the request.
bool readField(std::string_view kind, RequestReader& in, ParsedRequest& out) {
    // Values land in three lists by kind, in layout order. "u8 i32 f32" puts the u8 at ints[0],
    // the i32 at ints[1] and the float at floats[0], so handlers read them by position.
    if (kind == "u8") {
        uint8_t v = 0;
        if (!in.u8(v)) return false;
        out.ints.push_back(v);
    } else if (kind == "i32") {
        int32_t v = 0;
        if (!in.i32(v)) return false;
        out.ints.push_back(v);
    } else if (kind == "ip") {
        uint32_t v = 0;
        if (!in.u32(v)) return false;
        // An address is read as u32 and converted to int32_t to fit the ints list. "ip ip ip port"
        // yields three addresses in ints[0..2] and the port in ints[3].
        out.ints.push_back(static_cast<int32_t>(v));
    } else if (kind == "port") {
        uint16_t v = 0;
        // Only the port is read big-endian; every other kind uses the reader's own method for it.
        if (!in.u16BigEndian(v)) return false;
        out.ints.push_back(v);
    } else if (kind == "f32") {
        float v = 0;
        if (!in.f32(v)) return false;
        out.floats.push_back(v);
    } else if (kind == "text") {
        std::string v;
        if (!in.text(v, kMaxRequestText)) return false;
        out.texts.push_back(std::move(v));
    } else {
        // A layout token that this function does not know is caught only here, when a request is
        // read, and is reported through the reader's rejection with this message.
        in.reject("unknown layout token " + std::string(kind));
        return false;
    }
    return true;
}
}

// Splits the layout on single spaces. A token "kind*N" reads N fields of that kind, so "i32*8
// f32*16" reads eight ints, then sixteen floats. An empty layout reads nothing and returns the
// reader's status at once.
ParseStatus parseLayout(const char* layout, RequestReader& in, ParsedRequest& out) {
    std::string_view rest(layout);
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        std::string_view token = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
        int repeat = 1;
        if (const size_t star = token.find('*'); star != std::string_view::npos) {
            repeat = std::atoi(std::string(token.substr(star + 1)).c_str());
            token = token.substr(0, star);
        }
        // The first failing field stops the loop. Returning the reader's status gives the caller
        // the reader's own verdict, whether a field failed or all fields were read.
        for (int i = 0; i < repeat; ++i)
            if (!readField(token, in, out)) return in.status();
    }
    return in.status();
}

} // namespace kalto::sim
