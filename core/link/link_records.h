/*
 * Reply records of the LAN commands, one plain struct per reply layout, gathered into the Reply
 * variant that decodeReply fills and that listeners receive. Every field starts at zero or empty,
 * so fields a decode function leaves untouched hold defaults. The per-receiver arrays have a fixed
 * size of kMaxReceivers whatever count a reply carries, while the list replies use vectors.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>
#include "link/measurement_records.h"
#include "link/status_block.h"

namespace kalto {

// IDENTITY reply.
struct IdentityRecord {
    uint8_t modelNumber = 0;
    // The frequencies array has room for kMaxReceivers entries, whatever this count says.
    int32_t receivers = 0;
    std::array<float, kMaxReceivers> frequencies{};
    int32_t calibrationMask = 0;
    int32_t reserved = 0;
    uint8_t polarisation = 0; // 0 linear, otherwise circular
    std::string name;         // 8-bit text as received
    float softwareVersion = 0.0f;
    StatusBlock status;       // time, GPS, environment, positioner, receivers, disk, mode
    uint8_t mainControllerResponding = 0;
    PositionerParameters positionerParameters; // valid when status.positionerPresent
    std::array<uint8_t, 5> configListPositions{}; // GPS receiver, ND delay, overhead, filter depth, embedded PC
    int32_t modeValue = 0;
    std::vector<std::string> driveNames;
    uint8_t passwordCheckEnabled = 0;
    // A 32-bit signed checksum, the same type as the user checksum that buildRequest writes after
    // the code byte.
    int32_t adminChecksum = 0;
};

// This is the first alternative of Reply, so a default-constructed Reply holds an empty AckReply;
// this includes the one in a DecodedReply that no decoder filled.
struct AckReply {};

struct RecoveryStatusReply { uint8_t recoveryMode = 0; };

struct PasswordStatusReply {
    uint8_t checkEnabled = 0;
    int32_t adminChecksum = 0;
    // Both checksums are 32-bit signed, like the user checksum at the head of every request.
    int32_t radiometerUserChecksum = 0;
};

struct ServerIpsReply {
    // Each word is stored like sin_addr.s_addr, so dottedAddress prints it.
    uint32_t address = 0; // IPv4 words, first octet in the lowest byte
    uint32_t mask = 0;
    uint32_t gateway = 0;
    uint16_t port = 0;    // host number
};

struct ServerIpsChangeReply { int32_t status = 0; };

struct HomeDirectoryReply { std::string path; };

struct RemoteFileEntry {
    std::string name;
    // A 32-bit signed field, so sizes above 2,147,483,647 bytes cannot be held.
    int32_t size = 0;
    int32_t modified = 0; // time stamp
};

// SEND_CURR_DIR_TREE and CHANGE_CURR_DIR_TREE.
struct DirectoryViewReply {
    std::string currentPath;
    std::vector<std::string> subDirectories;
    std::vector<RemoteFileEntry> files;
};

// GET_RAD_DIR and GET_RAD_TREE.
struct RemoteListingReply { std::vector<std::string> paths; };

// RECEIVE_FILE and RECEIVE_APPEND_FILE.
struct FileChunkReply { std::vector<uint8_t> data; };

struct ElevationAzimuthReply {
    float elevation = 0.0f;
    float azimuth = 0.0f;
};

struct PositionerParametersReply {
    // The presence byte travels with the parameters here, while IdentityRecord ties its parameters
    // to status.positionerPresent.
    uint8_t present = 0;
    PositionerParameters parameters;
};

struct AzimuthOffsetReply { float offset = 0.0f; };

struct SensorVoltageReply { float volts = 0.0f; };

// LOAD_SENS_CAL.
struct SensorCalibrationReply {
    std::array<int32_t, 8> calibrated{};
    int32_t receivers = 0;
    // Offsets and gains each have room for kMaxReceivers entries.
    std::array<float, kMaxReceivers> offsets{};
    std::array<float, kMaxReceivers> gains{};
    float environmentOffset = 0.0f;
    float environmentGain = 0.0f;
    float pressureOffset = 0.0f;
    float pressureGain = 0.0f;
};

// GET_SENS_VOLTS: n receiver sensors, then environment, then pressure.
struct SensorVoltagesReply { std::vector<float> volts; };

// LOAD_CAL_CORRS.
struct CalibrationCorrectionsReply {
    // There are two values per receiver: with n = 4 receivers, this gives 8 corrections and 8
    // leakages.
    std::vector<float> dickeCorrections; // 2n, K
    std::vector<float> dickeLeakages;    // 2n, mK/K
};

// LOAD_ND_CORRS.
struct NoiseDiodeTemperaturesReply { std::vector<float> temperatures; };

struct CalibrationParametersReply {
    int32_t smoothing = 0;
    int32_t period = 0;
};

struct SwitchStatusReply {
    int32_t noiseDiode = 0;
    int32_t dickeSwitch = 0;
};

// GET_CHAN_VOLTS: 3n + 2 values of one reading.
struct ChannelVoltagesReply { std::vector<float> values; };

// COM_OCCUPIED.
struct OccupiedReply {
    // decodeReply reads this word first from a COM_OCCUPIED reply and then the checksum;
    // dottedAddress prints it.
    uint32_t clientAddress = 0;
    int32_t adminChecksum = 0;
};

using Reply = std::variant<AckReply, StatusBlock, IdentityRecord, RecoveryStatusReply, PasswordStatusReply,
                           ServerIpsReply, ServerIpsChangeReply, HomeDirectoryReply, DirectoryViewReply,
                           RemoteListingReply, FileChunkReply, ElevationAzimuthReply, PositionerParametersReply,
                           AzimuthOffsetReply, SensorVoltageReply, SensorCalibrationReply, SensorVoltagesReply,
                           CalibrationCorrectionsReply, NoiseDiodeTemperaturesReply, CalibrationParametersReply,
                           SwitchStatusReply, ChannelVoltagesReply, OccupiedReply, MeasurementDataReply,
                           SkyTipTimingReply, LiquidNitrogenReply, AbsoluteCalibrationStatusReply,
                           AbsoluteCalibrationResultReply, AdjustmentDataReply, ReceiverHistoryReply,
                           CalibrationHistoryReply, AllCalibrationsReply>;

} // namespace kalto
