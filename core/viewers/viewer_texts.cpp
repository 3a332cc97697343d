/*
 * Formats the texts and colours the viewers show. The file name is cut to its last path component
 * and 100 characters. The file panels hold the sample count, duration and start and end date and
 * time. Axis labels are built from timestamps. Channel and receiver colours come from fixed tables
 * and repeat cyclically past their ends.
 */
#include "viewers/viewer_texts.h"

#include <array>
#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

namespace {

constexpr std::array<Rgb, 12> kChannelColours{{{0, 255, 255},
                                               {0, 0, 128},
                                               {0, 255, 0},
                                               {0, 128, 0},
                                               {255, 0, 0},
                                               {128, 0, 0},
                                               {255, 0, 255},
                                               {128, 0, 128},
                                               {0, 0, 255},
                                               {0, 128, 128},
                                               {128, 128, 128},
                                               {0, 0, 0}}};

constexpr std::array<Rgb, 6> kReceiverColours{
    {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 0, 255}, {0, 255, 255}, {128, 128, 128}}};

constexpr size_t kMaxFileNameLength = 100;

// Axis positions can lie outside the 32-bit timestamp range; clamping gives them the nearest time
// that can be decoded.
int32_t clampStamp(int64_t stamp) {
    if (stamp < INT32_MIN) return INT32_MIN;
    if (stamp > INT32_MAX) return INT32_MAX;
    return int32_t(stamp);
}

} // namespace

std::string displayFileName(const std::string& path) {
    // Both separators are accepted, so either style of path yields its last component.
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The limit counts bytes, not characters.
    if (name.size() > kMaxFileNameLength) name.resize(kMaxFileNameLength);
    return name;
}

FilePanels filePanels(const std::string& path, int32_t samples, int32_t firstTime, int32_t lastTime) {
    FilePanels p;
    p.fileName = displayFileName(path);
    p.samples = cformat("%d", samples);
    // Subtracting in 64 bits keeps the difference from overflowing int32 before it is printed; a
    // difference of 3600 prints as "3600 sec".
    p.duration = cformat("%d sec", int(int64_t(lastTime) - firstTime));
    const CalendarTime a = decodeTimestamp(firstTime);
    const CalendarTime b = decodeTimestamp(lastTime);
    // Printed as day:month:year, with the year as "20" followed by its last two digits.
    p.startDate = cformat("%02d:%02d:20%02d", a.day, a.month, a.year % 100);
    p.startTime = cformat("%02d:%02d:%02d", a.hour, a.minute, a.second);
    p.endDate = cformat("%02d:%02d:20%02d", b.day, b.month, b.year % 100);
    p.endTime = cformat("%02d:%02d:%02d", b.hour, b.minute, b.second);
    return p;
}

std::string axisTimeLabel(int64_t stamp) {
    const CalendarTime c = decodeTimestamp(clampStamp(stamp));
    return cformat("%02d:%02d:%02d", c.hour, c.minute, c.second);
}

std::string axisDateLabel(int64_t stamp) {
    const CalendarTime c = decodeTimestamp(clampStamp(stamp));
    return cformat("%02d.%02d.%02d", c.day, c.month, c.year % 100);
}

// Channels wrap around the table: channel 12 takes the colour of channel 0.
Rgb channelColour(uint32_t channel) { return kChannelColours[channel % kChannelColours.size()]; }

Rgb receiverColour(uint32_t receiver) {
    // Receivers count from 1, so receivers 0 and 1 share the first colour and receiver 7 wraps
    // back to it.
    return kReceiverColours[(receiver == 0 ? 0 : receiver - 1) % kReceiverColours.size()];
}

} // namespace kalto
