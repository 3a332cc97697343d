/*
 * Moves one row between the column-wise arrays of a ScanTable and the row structs ScanValues and
 * FrameValues, and compares two tables by their counted rows only. No accessor checks its index,
 * so callers keep it within 0..99. sameContent builds each row through scan and frame and relies
 * on their defaulted equality.
 */
#include "measdef/measurement_definition.h"

namespace kalto {

ScanValues ScanTable::scan(int i) const {
    const auto k = static_cast<size_t>(i);
    return {elevationStart[k], elevationStop[k], elevationIncrement[k], azimuthStart[k],
            azimuthStop[k],    azimuthIncrement[k], samples[k]};
}

void ScanTable::setScan(int i, const ScanValues& v) {
    const auto k = static_cast<size_t>(i);
    elevationStart[k] = v.elevationStart;
    elevationStop[k] = v.elevationStop;
    elevationIncrement[k] = v.elevationIncrement;
    azimuthStart[k] = v.azimuthStart;
    azimuthStop[k] = v.azimuthStop;
    azimuthIncrement[k] = v.azimuthIncrement;
    samples[k] = v.samples;
}

FrameValues ScanTable::frame(int i) const {
    const auto k = static_cast<size_t>(i);
    return {frameStartScan[k], frameStopScan[k], frameRepetitions[k]};
}

void ScanTable::setFrame(int i, const FrameValues& v) {
    const auto k = static_cast<size_t>(i);
    frameStartScan[k] = v.startScan;
    frameStopScan[k] = v.stopScan;
    frameRepetitions[k] = v.repetitions;
}

// Entries past the counts may differ and still compare equal, for example the old last row that
// deleteScans leaves behind after shifting.
bool ScanTable::sameContent(const ScanTable& other) const {
    if (scanCount != other.scanCount || frameCount != other.frameCount) return false;
    for (int i = 0; i < scanCount; ++i)
        if (!(scan(i) == other.scan(i))) return false;
    for (int i = 0; i < frameCount; ++i)
        if (!(frame(i) == other.frame(i))) return false;
    return true;
}

} // namespace kalto
