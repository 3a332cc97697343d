#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "link/channel_model.h"
#include "link/link_records.h"
#include "link/serial/message_channel.h"

namespace kalto {

// What the host tells the radiometer during the sequence: its site position (sent when
// the radiometer knows none) and the positioner's pointing-model correction.
struct IdentificationSettings {
    float siteLongitude = 0.0f;
    float siteLatitude = 0.0f;
    bool pointingModel = false;
    std::array<int32_t, 5> pointingTerms{}; // AW, AN, CA, IE, IA
};

// What the sequence learnt.
struct IdentificationResult {
    ChannelModel model;
    StatusBlock status;
    // The radiometer knows its position: the host's site position takes it and the
    // station location becomes "unknown".
    bool gpsPosition = false;
    std::vector<std::string> batchNames;
    int32_t runningDefinition = -1;
    // The positioner answered: the angle request is to be queued.
    bool queueAngleRequest = false;
};

inline constexpr int32_t kMaxBatchNames = 100;
inline constexpr size_t kMaxBatchNameBytes = 100;
inline constexpr const char* kSendUtcText = "Send UTC time to radiometer...";

// The identification sequence: short ASCII commands, each answered by one message, under
// the port lock from the first exchange to the last. `progress` receives the texts the
// connection results window shows on the way. Nothing when an exchange failed or a reply
// was short or out of bounds (more than 8 receivers, more than 100 batch names, a name
// longer than 100 bytes).
std::optional<IdentificationResult> runIdentification(MessageChannel& channel, std::mutex& portLock,
                                                      const IdentificationSettings& settings,
                                                      const std::function<void(const std::string&)>& progress);

} // namespace kalto
