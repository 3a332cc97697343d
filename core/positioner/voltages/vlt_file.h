#pragma once
// Detector voltage files (VLT): the channel voltage monitor's samples. The current
// version carries the receivers and their frequencies; the older one holds 14 channel
// values per sample, the layout of four receivers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

class Files;
class VoltageMonitor;

constexpr int32_t kVltMagic = 0x15957E5C;
constexpr int32_t kVltOldMagic = 0x15957E5A;
constexpr int kVltOldReceivers = 4;
constexpr int kVltOldChannels = 14;
constexpr const char* kVltReadMessage = "File does not exist or is not a detector voltage file!| |Reading File...";
constexpr const char* kNoSamplesMessage = "No samples to save!| |Saving File...";

struct VltHeader {
    bool current = true;           // false: the older version
    int32_t samples = 0;
    int32_t integrationPosition = 0;
    int receivers = kVltOldReceivers;
    std::vector<float> frequencies; // current version only
};

// ".VLT" is appended unless the name ends exactly with it.
std::string vltFileName(std::string_view chosen);

// The file image of the monitor's samples for n receivers.
std::vector<uint8_t> vltImage(const VoltageMonitor& monitor, int32_t integrationPosition,
                              std::span<const float> frequencies);
// Reads an image into the monitor's store (samples and times, then their count). A file
// of another magic, with more than 100000 samples or 8 receivers, an integration-time
// position outside the list, or shorter than it announces is refused and leaves the
// store as it was.
bool parseVlt(std::span<const uint8_t> bytes, VoltageMonitor& monitor, VltHeader& header);

// Through the file layer: written "w+b", read "rb".
bool storeVlt(Files& files, const std::string& path, const VoltageMonitor& monitor, int32_t integrationPosition,
              std::span<const float> frequencies);
bool loadVlt(Files& files, const std::string& path, VoltageMonitor& monitor, VltHeader& header);

} // namespace kalto
