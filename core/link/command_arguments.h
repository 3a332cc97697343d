#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "link/link_records.h"

namespace kalto {

// Two 8-bit texts of one request (rename: old and new; new directory: parent and name).
struct TextPair {
    std::string first;
    std::string second;
};

// A block of a file sent to the radiometer PC (SEND_FILE, APPEND_FILE).
struct OutgoingFileChunk {
    std::string remoteName;
    std::vector<uint8_t> data;
};

// The sensor calibration sent with SEND_SENS_CAL (sensors 1-7 temperature, 8 pressure).
struct SensorCalibrationUpload {
    std::array<int32_t, 8> calibrated{};
    std::array<float, 7> offsets{};
    std::array<float, 7> gains{};
    float pressureOffset = 0.0f;
    float pressureGain = 1.0f;
};

// The network settings sent with SET_SERVER_IPS.
struct ServerSettings {
    uint32_t address = 0x0100A8C0; // 192.168.0.1
    uint32_t mask = 0x00FFFFFF;    // 255.255.255.0
    uint32_t gateway = 0x0100A8C0; // 192.168.0.1
    uint16_t port = 7777;          // host number; travels in network byte order
};

// The start of an absolute calibration (SEND_ABSCAL_INFO).
struct AbsoluteCalibrationRequest {
    uint8_t manualPressure = 0; // 0 automatic, 1 manual
    float pressureHpa = 1013.25f; // sent only with manual pressure
    int32_t receiver = 1;         // 1 to 6
    int32_t integrationSeconds = 10;
};

// The start of an azimuth or elevation adjustment scan (START_AZEL_ADJ).
struct AdjustmentScanRequest {
    uint8_t elevationScan = 0; // 0 azimuth, 1 elevation
    int32_t points = 0;
    float spanDegrees = 0.0f;
};

// What the request builders send besides the header: every window that queues a command
// with a payload writes its values here just before queuing (texts already converted
// to 8-bit characters, numbers already taken from their fields). Each command has its
// own fields, so two commands queued back to back never overwrite each other.
struct CommandArguments {
    std::array<int32_t, 5> radiometerConfiguration{}; // STORE_RAD_CONFIG
    uint8_t passwordCheckEnabled = 0;                 // CHANGE_PW
    int32_t newAdminChecksum = 0;                     // CHANGE_ADMIN_PW
    ServerSettings newServer;                         // SET_SERVER_IPS

    uint8_t driveIndex = 0;          // SEND_CURR_DIR_TREE
    std::string changeDirectory;     // CHANGE_CURR_DIR_TREE
    std::string treeDirectory;       // GET_RAD_TREE
    std::string listDirectory;       // GET_RAD_DIR
    OutgoingFileChunk sendChunk;     // SEND_FILE
    OutgoingFileChunk appendChunk;   // APPEND_FILE
    std::string receiveFile;         // RECEIVE_FILE and RECEIVE_APPEND_FILE
    std::string deleteFile;          // DEL_RAD_FILE
    TextPair renameFile;             // REN_RAD_FILE
    TextPair renameDirectory;        // REN_RAD_DIR
    TextPair addSubDirectory;        // ADD_SUB_DIR
    std::string deleteDirectory;     // DEL_RADAR_DIR

    PositionerParameters positionerParameters; // STORE_POSI_PARS
    float gotoElevation = 90.0f;               // POSI_GOTO_ELAZ, POSI_GOTO_EL
    float gotoAzimuth = 0.0f;                  // POSI_GOTO_ELAZ, POSI_GOTO_AZ
    float azimuthOffset = 0.0f;                // SET_AZI_OFFSET

    int32_t sensorNumber = 1;                  // ACQU_SENS_DAT
    SensorCalibrationUpload sensorCalibration; // SEND_SENS_CAL
    int32_t dickeCorrectionTarget = 0;         // DET_DICKE_CORR: 0 all, 1..6 one receiver
    int32_t noiseDiodeCorrectionTarget = 0;    // DET_ND_CORR
    int32_t smoothingFactor = 0;               // SEND_CAL_PARS
    int32_t calibrationPeriod = 0;             // SEND_CAL_PARS
    int32_t switchingSelector = 1;             // START_SWITCHING: 1 noise diodes, 2 Dicke switches
    int32_t switchingPeriodMs = 1000;          // START_SWITCHING
    int32_t stopSwitchingSelector = 1;         // STOP_SWITCHING
    int32_t noiseDiodeState = 0;               // SET_NDDS
    int32_t dickeSwitchState = 0;              // SET_NDDS

    // TRANSFER_MBF: the batch as it goes on the wire (repetition factor, names and
    // transcribed definitions, pointing model), written by the batch's owner.
    std::vector<uint8_t> batchTransfer;
    AbsoluteCalibrationRequest absoluteCalibration; // SEND_ABSCAL_INFO
    AdjustmentScanRequest adjustmentScan;           // START_AZEL_ADJ
    int32_t historyReceiver = 1;                    // GET_REC_HIST_DAT, GET_CAL_HIST, OVERW_CAL, DEL_CAL
    int32_t historyEntry = 0;                       // GET_CAL_HIST, OVERW_CAL, DEL_CAL
};

} // namespace kalto
