/*
 * Formats the channel names, timestamps and sky-tip status words of the calibration windows.
 */
#include "calibration/cal_texts.h"

#include "calibration/skytip_record.h"
#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

std::string calChannelText(float frequencyGhz, int channel, bool circular) {
    // Odd channels are the second polarisation, so channel 3 gives "(v)" or "(rcp)".
    const bool second = channel % 2 == 1;
    const char* suffix = circular ? (second ? "(rcp)" : "(lcp)") : (second ? "(v)" : "(h)");
    return cformat("%6.3f GHz %s", frequencyGhz, suffix);
}

std::string calTimeText(int32_t time) {
    const CalendarTime t = decodeTimestamp(time);
    return cformat("%02d|%02d|%04d || %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute, t.second);
}

std::string calStatusSuffix(int32_t status) {
    switch (status) {
    case kSkyTipSuccess: return "   SUCCESS";
    case kSkyTipInterference: return "   INTERF.";
    // Any status other than the two named ones reads as failed.
    default: return "   FAILED ";
    }
}

} // namespace kalto
