/*
 * Builds the binary SCL calibration files and writes them through the remote file store into the
 * radiometer's config directory. sensorFileNames lists one file per receiver and then the
 * environment file last, and writeSensorFiles relies on that order to choose each file's format by
 * its index. Files that already exist are left alone, so coefficients saved earlier survive a
 * restart.
 */
#include "instrument/sensor_files.h"

#include <filesystem>
#include "common/byte_writer.h"
#include "radiometer_world.h"

namespace kalto::sim {

namespace {
constexpr int32_t kReceiverMagic = 0x1B4DF903;
constexpr int32_t kEnvironmentMagic = 0x2834D9FB;
constexpr const char* kDirectory = "C:\\KALTO_R\\CONFIG\\";

// A receiver file: its magic, 64 bytes the radiometer keeps for the sensor's description,
// then the calibrated flag, offset and gain.
std::vector<uint8_t> receiverFile(int receiver, const SensorCalibration& s) {
    ByteWriter w;
    w.i32(kReceiverMagic);
    // fixedText fills the 64-byte description field.
    w.fixedText("Receiver " + std::to_string(receiver) + " temperature sensor", 64);
    // receiver is 1-based, so receiver 1 reads index 0 of each calibration array.
    w.i32(s.calibrated[static_cast<size_t>(receiver - 1)]);
    w.f32(s.receiverOffset[static_cast<size_t>(receiver - 1)]).f32(s.receiverGain[static_cast<size_t>(receiver - 1)]);
    return w.take();
}

std::vector<uint8_t> environmentFile(const SensorCalibration& s) {
    ByteWriter w;
    // Indices 6 and 7 hold the environment and pressure flags, in the same order as the offsets
    // and gains that follow.
    w.i32(kEnvironmentMagic).i32(s.calibrated[6]).i32(s.calibrated[7]);
    w.f32(s.environmentOffset).f32(s.environmentGain).f32(s.pressureOffset).f32(s.pressureGain);
    return w.take();
}
} // namespace

std::vector<std::string> sensorFileNames(int receivers) {
    std::vector<std::string> names;
    for (int r = 1; r <= receivers; ++r) names.push_back(std::string(kDirectory) + "REC" + std::to_string(r) + ".SCL");
    names.push_back(std::string(kDirectory) + "ENV.SCL");
    return names;
}

void writeSensorFiles(RemoteFiles& files, int receivers, const SensorCalibration& sensors) {
    const std::vector<std::string> names = sensorFileNames(receivers);
    for (size_t i = 0; i < names.size(); ++i) {
        const auto local = files.resolve(names[i]);
        std::error_code ec;
        // Skips names the store cannot map to a local path and files that are already present.
        if (!local || std::filesystem::exists(*local, ec)) continue;
        // The last name is the environment file. Every other index i maps to receiver i + 1, so i
        // = 0 writes REC1.SCL.
        const bool environment = i + 1 == names.size();
        files.writeFile(names[i], environment ? environmentFile(sensors) : receiverFile(static_cast<int>(i) + 1, sensors), false);
    }
}

} // namespace kalto::sim
