/*
 * Formats the values of a measurement data reply into the main window's texts, decoding time
 * stamps through decodeTimestamp into hour-first text and mapping the sentinel values -1 and 1 to
 * words.
 */
#include "measdef/control/measurement_info_texts.h"

#include "common/cformat.h"
#include "common/timestamp.h"

namespace kalto {

std::string measurementTimeText(int32_t stamp) {
    const CalendarTime t = decodeTimestamp(stamp);
    return cformat("%02d:%02d:%02d, %02d.%02d.%04d", t.hour, t.minute, t.second, t.day, t.month, t.year);
}

std::string triggerText(bool triggerPending, int32_t triggerTime, int32_t radiometerTime) {
    // A trigger at or before the radiometer's time counts as passed and shows dashes, as does any
    // trigger not pending.
    if (triggerPending && triggerTime > radiometerTime) return measurementTimeText(triggerTime);
    return "------";
}

std::string durationText(int32_t seconds) {
    if (seconds == -1) return "UNLIMITED";
    // 0 and negatives other than -1 fall through to "%d sec", so 0 shows as "0 sec".
    if (seconds == 1) return "UNKNOWN";
    return cformat("%d sec", seconds);
}

std::string startTimeText(int32_t stamp) { return measurementTimeText(stamp); }

std::string stopTimeText(int32_t stamp) { return stamp == -1 ? "UNKNOWN" : measurementTimeText(stamp); }

std::string fileBackupText(int32_t backup) { return backup != 0 ? "ACTIVATED" : "NOT ACTIVATED"; }

std::string repetitionText(int32_t repetition, int32_t repetitions) {
    return cformat("%d / %d", repetition + 1, repetitions);
}

MeasurementInfoTexts measurementInfoTexts(const MeasurementInformation& info) {
    MeasurementInfoTexts t;
    t.duration = durationText(info.duration);
    t.start = startTimeText(info.startTime);
    t.stop = stopTimeText(info.stopTime);
    t.backup = fileBackupText(info.fileBackup);
    t.repetition = repetitionText(info.repetition, info.repetitions);
    t.fileName = info.baseName;
    // A negative or too large index leaves currentMdf empty, while mdfList still gets every name.
    if (info.currentMdf >= 0 && size_t(info.currentMdf) < info.mdfNames.size())
        t.currentMdf = info.mdfNames[size_t(info.currentMdf)];
    t.mdfList = info.mdfNames;
    return t;
}

} // namespace kalto
