#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "instrument/instrument_config.h"
#include "measurement/measurement_records.h"

namespace kalto::sim {

// The instrument's status values at one moment, as every status reply carries them.
struct StatusSnapshot {
    int32_t time = 0;
    uint8_t gpsPresent = 0;
    int32_t gpsClockUpdate = 0;
    int32_t gpsPositionFix = 0;
    float longitude = 0, latitude = 0;
    float environment = 0; // K
    float pressure = 0;    // hPa
    uint8_t rain = 0;
    uint8_t positioner = 0;
    float azimuth = 0, elevation = 0;
    int receivers = 0;
    std::array<float, kMaxReceivers> temperature{}, stability{};
    std::array<uint8_t, kMaxReceivers> state{};
    int32_t diskMegabytes = 0;
    uint8_t mode = 0;
};

// Everything of the identity reply that is not a status value.
struct IdentityFacts {
    uint8_t model = 0;
    std::vector<float> frequencies;
    int32_t calibrationMask = 0;
    bool circular = false;
    std::string name;
    float softwareVersion = 0;
    uint8_t mainController = 1;
    std::array<int32_t, 6> driverParameters{};
    std::array<uint8_t, 5> configuration{}; // GPS receiver, noise-diode delay, overhead, filter depth, embedded PC
    int32_t modeValue = 0;
    std::vector<std::string> drives;
    bool passwordCheck = false;
    int32_t adminChecksum = 0;
};

struct TriggerState {
    int32_t waiting = 0;
    int32_t time = 0;
};

void writeStatusBlock(ByteWriter& out, const StatusSnapshot& s);
void writeIdentity(ByteWriter& out, const IdentityFacts& id, const StatusSnapshot& s);
void writeMeasurementData(ByteWriter& out, const StatusSnapshot& s, const TriggerState& trigger,
                          const Delivery& d, bool skyTipRunning);
void writeMeasurementInfo(ByteWriter& out, const MeasurementInfo& info);
void writeSkyTipResult(ByteWriter& out, const SkyTipResult& r);

} // namespace kalto::sim
