#pragma once
#include <cstdint>
#include <string>
#include "link/channel_model.h"
#include "link/link_records.h"

namespace kalto {

// The three fields of the LAN exchange in the status bar.
struct ExchangeTexts {
    std::string connection = "TCP / IP: "; // also the text the connection animation extends
    std::string request = ">:";
    std::string reply = "<:";
};

// Everything the link knows and shows, as one plain record. The link keeps the master
// copy; display steps and other readers get snapshots.
struct LinkState {
    ChannelModel model;
    StatusBlock status;          // last status values (angles and position keep their last values)
    int32_t diskAlarmCounter = 0;
    MeasurementState measurement;
    ExchangeTexts texts;

    bool linkUp = false;
    bool clientBlocked = false;
    bool bound = false;
    bool connectedNow = false;

    uint32_t radiometerAddress = 0x0100A8C0; // 192.168.0.1
    uint16_t radiometerPort = 7777;
    int32_t adminChecksum = 0;
    int32_t radiometerUserChecksum = 0;
    uint8_t radiometerPasswordCheck = 0;
    uint8_t recoveryMode = 0;
    bool waitingForPassword = false;

    // Replies taken into the state since the link was created; callers compare them
    // before and after a command to learn whether its reply arrived.
    uint32_t identityReplies = 0;
    uint32_t statusReplies = 0;
};

} // namespace kalto
