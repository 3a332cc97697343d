/*
 * Holds the fixed table that gives each command code its request builder, reply decoder, reply
 * handler, reply message and pre-send step. A null field means the command has no such part. Only
 * RELOAD_SW, REBOOT_RAD_PC and SHUTDOWN_RADAR_PC have a pre-send step. A 256-entry index is built
 * from the table at compile time, so findCommand is a single array lookup. Lookup does not depend
 * on row order, except that a code listed twice resolves to its later row.
 */
#include "link/command_catalogue.h"
#include <array>
#include "link/catalogue_payloads.h"
#include "link/command_codes.h"
#include "link/reply_handlers.h"

namespace kalto {

namespace {

using namespace payloads;
namespace h = handlers;

// One row per command: code, request payload, reply layout, handler, reply message,
// step before sending.
constexpr CommandSpec kCatalogue[] = {
    // Connection and system.
    {GET_GROUP_INFO, nullptr, decodeStatusBlock, h::statusBlock, nullptr, nullptr},
    {IDENTITY, nullptr, decodeIdentity, h::identity, nullptr, nullptr},
    {UNLOCK_CLIENT, nullptr, nullptr, nullptr, nullptr, nullptr},
    {RELOAD_SW, nullptr, nullptr, nullptr, nullptr, h::dropLink},
    {REBOOT_RAD_PC, nullptr, nullptr, nullptr, nullptr, h::announceReboot},
    {SHUTDOWN_RADAR_PC, nullptr, nullptr, nullptr, nullptr, h::dropLink},
    {REMOVE_MDFS, nullptr, nullptr, nullptr, "MDFs removed from radiometer PC!| |Delete MDFs", nullptr},
    {SEND_RECOV_STAT, nullptr, decodeRecoveryStatus, h::recoveryStatus, nullptr, nullptr},
    {SET_RECOVERY, nullptr, nullptr, nullptr, "Recovery mode set to|ACTIVATED!|Mode", nullptr},
    {CLEAR_RECOVERY, nullptr, nullptr, nullptr, "Recovery mode set to|INACTIVE!|Mode", nullptr},
    {STORE_RAD_CONFIG, buildRadiometerConfiguration, nullptr, nullptr, nullptr, nullptr},

    // Passwords.
    {PW_CHECK, nullptr, nullptr, h::passwordCheck, nullptr, nullptr},
    {CHANGE_PW, buildChangePassword, nullptr, nullptr, nullptr, nullptr},
    {GET_PW_STATUS, nullptr, decodePasswordStatus, h::passwordStatus, nullptr, nullptr},
    {CHANGE_ADMIN_PW, buildChangeAdminPassword, nullptr, nullptr, nullptr, nullptr},

    // Network.
    {GET_SERVER_IPS, nullptr, decodeServerIps, nullptr, nullptr, nullptr},
    {SET_SERVER_IPS, buildSetServerIps, decodeServerIpsChange, h::serverIpsChange, nullptr, nullptr},
    {GET_RAD_HOMEDIR, nullptr, decodeHomeDirectory, nullptr, nullptr, nullptr},

    // File system of the radiometer PC.
    {SEND_CURR_DIR_TREE, buildDriveIndex, decodeDirectoryView, nullptr, nullptr, nullptr},
    {CHANGE_CURR_DIR_TREE, buildChangeDirectory, decodeDirectoryView, nullptr, nullptr, nullptr},
    {GET_RAD_TREE, buildTreeDirectory, decodeRemoteListing, nullptr, nullptr, nullptr},
    {GET_RAD_DIR, buildListDirectory, decodeRemoteListing, nullptr, nullptr, nullptr},
    {SEND_FILE, buildSendFile, nullptr, nullptr, nullptr, nullptr},
    {APPEND_FILE, buildAppendFile, nullptr, nullptr, nullptr, nullptr},
    {RECEIVE_FILE, buildReceiveFile, decodeFileChunk, nullptr, nullptr, nullptr},
    {RECEIVE_APPEND_FILE, buildReceiveFile, decodeFileChunk, nullptr, nullptr, nullptr},
    {DEL_RAD_FILE, buildDeleteFile, nullptr, nullptr, nullptr, nullptr},
    {REN_RAD_FILE, buildRenameFile, nullptr, nullptr, nullptr, nullptr},
    {REN_RAD_DIR, buildRenameDirectory, nullptr, nullptr, nullptr, nullptr},
    {ADD_SUB_DIR, buildAddSubDirectory, nullptr, nullptr, nullptr, nullptr},
    {DEL_RADAR_DIR, buildDeleteDirectory, nullptr, nullptr, nullptr, nullptr},

    // Positioner.
    {GET_EL_AZ, nullptr, decodeElevationAzimuth, h::elevationAzimuth, nullptr, nullptr},
    {LOAD_POSI_PARS, nullptr, decodePositionerParameters, h::positionerParameters, nullptr, nullptr},
    {STORE_POSI_PARS, buildStorePositionerParameters, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_SLOW_CW, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_SLOW_CCW, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_FAST_CW, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_FAST_CCW, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_STOP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_SLOW_UP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_SLOW_DWN, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_FAST_UP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_FAST_DWN, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_STOP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EL_ZERO, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_AZ_ZERO, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_GOTO_ELAZ, buildGotoElevationAzimuth, nullptr, nullptr, nullptr, nullptr},
    {POSI_GOTO_EL, buildGotoElevation, nullptr, nullptr, nullptr, nullptr},
    {POSI_GOTO_AZ, buildGotoAzimuth, nullptr, nullptr, nullptr, nullptr},
    {POSI_START_RAND, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_STOP_RAND, nullptr, nullptr, nullptr, nullptr, nullptr},
    {POSI_EMERG_STOP, nullptr, nullptr, nullptr, nullptr, nullptr},
    {SET_AZI_OFFSET, buildAzimuthOffset, nullptr, nullptr, nullptr, nullptr},
    {GET_AZI_OFFSET, nullptr, decodeAzimuthOffset, nullptr, nullptr, nullptr},

    // Sensors and receiver diagnostics.
    {ACQU_SENS_DAT, buildSensorNumber, decodeSensorVoltage, nullptr, nullptr, nullptr},
    {LOAD_SENS_CAL, nullptr, decodeSensorCalibration, nullptr, nullptr, nullptr},
    {SEND_SENS_CAL, buildSensorCalibration, nullptr, nullptr, "Data successfully stored on radiometer PC!| |Transfer OK", nullptr},
    {GET_SENS_VOLTS, nullptr, decodeSensorVoltages, nullptr, nullptr, nullptr},
    {LOAD_CAL_CORRS, nullptr, decodeCalibrationCorrections, nullptr, nullptr, nullptr},
    {LOAD_ND_CORRS, nullptr, decodeNoiseDiodeTemperatures, nullptr, nullptr, nullptr},
    {DET_DICKE_CORR, buildDickeCorrectionTarget, nullptr, nullptr, nullptr, nullptr},
    {DET_ND_CORR, buildNoiseDiodeCorrectionTarget, nullptr, nullptr, nullptr, nullptr},
    {SEND_CAL_PARS, buildCalibrationParameters, nullptr, nullptr, "Calibration parameters sent to radiometer!| |Parameters", nullptr},
    {READ_CAL_PARS, nullptr, decodeCalibrationParameters, nullptr, "Calibration parameters read from radiometer!| |Parameters", nullptr},
    {START_SWITCHING, buildStartSwitching, nullptr, nullptr, nullptr, nullptr},
    {STOP_SWITCHING, buildStopSwitching, nullptr, nullptr, nullptr, nullptr},
    {START_CHAN_VOLTS, nullptr, nullptr, nullptr, nullptr, nullptr},
    {STOP_CHAN_VOLTS, nullptr, nullptr, nullptr, nullptr, nullptr},
    {GET_NDDS_STATUS, nullptr, decodeSwitchStatus, nullptr, nullptr, nullptr},
    {GET_CHAN_VOLTS, nullptr, decodeChannelVoltages, nullptr, nullptr, nullptr},
    {SET_NDDS, buildSetSwitches, nullptr, nullptr, nullptr, nullptr},

    // Measurements.
    {TRANSFER_MBF, buildBatchTransfer, nullptr, h::batchTransferred, nullptr, nullptr},
    {START_MEAS, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HALT_MEAS, nullptr, nullptr, nullptr, nullptr, nullptr},
    {CONTINUE_MEAS, nullptr, nullptr, nullptr, nullptr, nullptr},
    {SEND_MEAS_DATA, nullptr, decodeMeasurementData, h::measurementData, nullptr, nullptr},
    {GET_SKD_TIMING, nullptr, decodeSkyTipTiming, nullptr, nullptr, nullptr},
    {START_SKD, nullptr, nullptr, nullptr, nullptr, nullptr},

    // Absolute calibration.
    {SEND_ABSCAL_INFO, buildAbsoluteCalibrationInfo, decodeLiquidNitrogen, nullptr, nullptr, nullptr},
    {SEND_ABSCAL_STAT, nullptr, decodeAbsoluteCalibrationStatus, h::absoluteCalibrationStatus, nullptr, nullptr},
    {SEND_ABSCAL_RES, nullptr, decodeAbsoluteCalibrationResult, nullptr, nullptr, nullptr},
    {ABSCAL_CONT, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ABSCAL_CANCEL, nullptr, nullptr, nullptr, nullptr, nullptr},

    // Azimuth and elevation adjustment.
    {START_AZEL_ADJ, buildAdjustmentScan, nullptr, nullptr, nullptr, nullptr},
    {GET_AZEL_ADJ_DAT, nullptr, decodeAdjustmentData, h::adjustmentData, nullptr, nullptr},
    {TERM_ADJ_SCAN, nullptr, nullptr, nullptr, nullptr, nullptr},

    // Calibration history.
    {GET_REC_HIST_DAT, buildHistoryReceiver, decodeReceiverHistory, nullptr, nullptr, nullptr},
    {GET_CAL_HIST, buildHistoryEntry, decodeCalibrationHistory, nullptr, nullptr, nullptr},
    {GET_ALL_CALS, nullptr, decodeAllCalibrations, nullptr, nullptr, nullptr},
    {OVERW_CAL, buildHistoryEntry, nullptr, nullptr, nullptr, nullptr},
    {DEL_CAL, buildHistoryEntry, nullptr, nullptr, nullptr, nullptr},
};

// Evaluated by the compiler because kIndex is constexpr, so the index exists before any code runs
// and costs nothing at start-up.
constexpr std::array<const CommandSpec*, 256> buildIndex() {
    // Value-initialised, so every code without a row maps to nullptr, which findCommand returns
    // for unknown codes.
    std::array<const CommandSpec*, 256> index{};
    // Stores the address of the row inside kCatalogue, which has static storage and so stays valid
    // for the whole program. If two rows share a code, the later one overwrites the earlier.
    for (const auto& entry : kCatalogue) index[entry.code] = &entry;
    return index;
}

// The 256 entries cover every uint8_t value, so findCommand's lookup with any byte stays in range.
constexpr std::array<const CommandSpec*, 256> kIndex = buildIndex();

} // namespace

// Returns the rows in table order for callers that walk every command. The span refers to static
// data, so it never dangles.
std::span<const CommandSpec> commandCatalogue() { return kCatalogue; }

// A constant-time lookup that returns a row or nullptr, so callers must check before
// dereferencing. For example, the IDENTITY row gives decodeIdentity and h::identity with no
// builder, and a code with no row gives nullptr.
const CommandSpec* findCommand(uint8_t code) { return kIndex[code]; }

} // namespace kalto
