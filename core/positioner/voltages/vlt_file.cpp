/*
 * Builds and reads the voltage monitor's file image and moves it through the file layer. An image
 * holds four 32-bit header words (magic, sample count, integration position, receiver count) and
 * the receivers' frequencies. Then, for each sample, come its channel values followed by its time.
 * parseVlt checks the header and the length before writing to the monitor. loadVlt caps the read
 * at the largest size a valid file can have.
 */
#include "positioner/voltages/vlt_file.h"

#include <algorithm>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto {

namespace {
constexpr const char* kStoreRoutine = "Files --> Files::Store_Voltage_File_MA";
constexpr const char* kLoadRoutine = "Files --> Files::Load_Voltage_File_MA";
// The largest file the bounds allow: header, eight frequencies, 100000 samples of 26 + 1 values.
constexpr size_t kVltMaxSize = 16 + 4 * kMonitorMaxReceivers +
                               static_cast<size_t>(kMonitorSamples) * (kMonitorChannels + 1) * 4;
} // namespace

std::string vltFileName(std::string_view chosen) {
    // The comparison is case-sensitive, so "run.vlt" becomes "run.vlt.VLT".
    if (chosen.size() >= 4 && chosen.substr(chosen.size() - 4) == ".VLT") return std::string(chosen);
    return std::string(chosen) + ".VLT";
}

std::vector<uint8_t> vltImage(const VoltageMonitor& monitor, int32_t integrationPosition,
                              std::span<const float> frequencies) {
    const int n = static_cast<int>(frequencies.size());
    // The channel count follows from the number of frequencies, so the frequencies passed in
    // decide the layout the parser will expect.
    const int channels = monitorChannelsOf(n);
    const int k = monitor.samples();
    std::vector<uint8_t> bytes;
    // Reserves the exact image size: 16 header bytes, 4 per frequency, and (channels + 1) x 4 per
    // sample for the values and the time.
    bytes.reserve(16 + 4 * frequencies.size() + static_cast<size_t>(k) * (channels + 1) * 4);
    ByteWriter w(bytes);
    w.i32(kVltMagic).i32(k).i32(integrationPosition).i32(n);
    for (float f : frequencies) w.f32(f);
    for (int s = 0; s < k; ++s) {
        for (int c = 0; c < channels; ++c) w.f32(monitor.value(c, s));
        w.f32(monitor.time(s));
    }
    return bytes;
}

bool parseVlt(std::span<const uint8_t> bytes, VoltageMonitor& monitor, VltHeader& header) {
    ByteReader r(bytes);
    const auto magic = r.i32();
    // The older magic is also accepted; such a file carries no receiver count or frequencies and
    // is read with 14 channels.
    if (!magic || (*magic != kVltMagic && *magic != kVltOldMagic)) return false;
    VltHeader h;
    h.current = *magic == kVltMagic;
    const auto samples = r.i32();
    const auto position = r.i32();
    if (!samples || !position) return false;
    h.samples = *samples;
    h.integrationPosition = *position;
    // These checks keep the sample loop within the monitor's 100000 samples and the position
    // within the integration list that the listing indexes.
    if (h.samples < 0 || h.samples > kMonitorSamples) return false;
    if (h.integrationPosition < 0 || h.integrationPosition >= static_cast<int>(kIntegrationTimes.size())) return false;
    int channels = kVltOldChannels;
    if (h.current) {
        const auto n = r.i32();
        if (!n || *n < 1 || *n > kMonitorMaxReceivers) return false;
        h.receivers = *n;
        for (int i = 0; i < h.receivers; ++i) {
            const auto f = r.f32();
            if (!f) return false;
            h.frequencies.push_back(*f);
        }
        channels = monitorChannelsOf(h.receivers);
    }
    const size_t perSample = static_cast<size_t>(channels + 1) * 4;
    // Dividing the remaining length, not multiplying the count, cannot overflow; passing this
    // check means each value read below finds its four bytes.
    if (r.remaining() / perSample < static_cast<size_t>(h.samples)) return false;
    for (int s = 0; s < h.samples; ++s) {
        for (int c = 0; c < channels; ++c) monitor.setSample(s, c, *r.f32());
        monitor.setTime(s, *r.f32());
    }
    // The count is handed over only after every sample is written, and the header is replaced only
    // on success.
    monitor.takeLoadedSamples(h.samples);
    header = std::move(h);
    return true;
}

bool storeVlt(Files& files, const std::string& path, const VoltageMonitor& monitor, int32_t integrationPosition,
              std::span<const float> frequencies) {
    const std::vector<uint8_t> image = vltImage(monitor, integrationPosition, frequencies);
    const FileHandle h = files.Open_File(kStoreRoutine, path, "w+b");
    if (h == kInvalidHandle) return false;
    const bool written = files.Write_To_File(kStoreRoutine, image.data(), 1, image.size(), h);
    // Close runs first and so is always attempted, even after a failed write; either failure makes
    // the store return false.
    return files.Close_File(h) && written;
}

bool loadVlt(Files& files, const std::string& path, VoltageMonitor& monitor, VltHeader& header) {
    if (!files.File_Exists(kLoadRoutine, path)) return false;
    const FileHandle h = files.Open_File(kLoadRoutine, path, "rb");
    if (h == kInvalidHandle) return false;
    const int64_t length = files.Get_File_Length(h);
    // The buffer is capped at kVltMaxSize; a longer file is read only up to the cap and judged on
    // those bytes.
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(std::min<int64_t>(length, kVltMaxSize)) : 0);
    size_t got = 0;
    if (!bytes.empty()) files.Read_From_File(kLoadRoutine, bytes.data(), 1, bytes.size(), h, &got);
    files.Close_File(h);
    // A short read shrinks the buffer, so parseVlt sees only the bytes actually read and refuses a
    // truncated image.
    bytes.resize(got);
    return parseVlt(bytes, monitor, header);
}

} // namespace kalto
