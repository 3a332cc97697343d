#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "link/channel_model.h"
#include "link/link_records.h"

namespace kalto {

// Where a calibration request goes without a window: the radiometer's address and port
// and the user password's checksum.
struct CalRadiometer {
    uint32_t address = 0;
    uint16_t port = 7777;
    int32_t passwordChecksum = 0;
};

struct CalDownload {
    bool connected = false;
    std::string failure;       // why no reply came: the connection text or the refusal
    ChannelModel model;        // from the identity of the connection
    std::optional<Reply> reply;
};

// Connects as the main window does, then asks one history request (GET_REC_HIST_DAT,
// GET_CAL_HIST or GET_ALL_CALS) with the receiver and entry given, and returns its reply.
CalDownload downloadCalibrations(const CalRadiometer& radiometer, uint8_t code, int32_t receiver = 1,
                                 int32_t entry = 0);

} // namespace kalto
