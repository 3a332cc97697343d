/*
 * Creates the editor state and links its fields to the scan table. It gives a fresh state dated
 * now and says which control groups the radio choices enable. Scan fields are read by their
 * leading numbers and written back in fixed formats. Clicking a frame fills its repetitions field
 * and returns the scans to select.
 */
#include "measdef/editor_state.h"

#include "common/cformat.h"
#include "common/leading_number.h"
#include "measdef/entry_datetime.h"

namespace kalto {

DefinitionEditorState newEditorState(const CalendarTime& nowUtc) {
    DefinitionEditorState s;
    // Start and stop both get the moment of creation. They stay equal until the operator edits one
    // of them.
    s.startDate = s.stopDate = entryDateDigits(nowUtc);
    s.startTime = s.stopTime = entryTimeDigits(nowUtc);
    return s;
}

EditorEnabling editorEnabling(const DefinitionEditorState& s) {
    EditorEnabling e;
    e.startTrigger = s.triggeredStart;
    e.limited = s.limited;
    // At most one of the two termination detail groups is on at a time, and both are off when the
    // run is unlimited.
    e.durationDetails = s.limited && !s.stopByDateTime;
    e.stopDateDetails = s.limited && s.stopByDateTime;
    e.unlimited = !s.limited;
    e.constantAngles = s.scanType == kConstantAngles;
    e.generalScan = s.scanType == kGeneralScan;
    e.astroTracking = s.scanType == kAstroTracking;
    return e;
}

const char* thresholdSetName(ThresholdSet set) { return set == ThresholdSet::Chi2 ? "CHI^2" : "Correlation"; }

ScanValues scanFromFields(const DefinitionEditorState& s) {
    // Only the leading number counts, so "90.0 DEG" reads as 90. It is narrowed to float because
    // ScanValues holds floats.
    auto angle = [](const std::string& t) { return static_cast<float>(leadingFloat(t)); };
    return {angle(s.scanElevationStart), angle(s.scanElevationStop), angle(s.scanElevationIncrement),
            angle(s.scanAzimuthStart),   angle(s.scanAzimuthStop),   angle(s.scanAzimuthIncrement),
            leadingInt(s.samplesAtAngle)};
}

void showScanInFields(DefinitionEditorState& s, int i) {
    // An index outside the table is ignored, and the fields keep their text.
    if (i < 0 || i >= s.scans.scanCount) return;
    const ScanValues v = s.scans.scan(i);
    // Example: elevation 45 is shown as "   45.0 DEG" and azimuth 180 as "   180.0 DEG".
    auto elevation = [](float a) { return cformat("   %4.1f DEG", static_cast<double>(a)); };
    auto azimuth = [](float a) { return cformat("   %5.1f DEG", static_cast<double>(a)); };
    s.scanElevationStart = elevation(v.elevationStart);
    s.scanElevationStop = elevation(v.elevationStop);
    s.scanElevationIncrement = elevation(v.elevationIncrement);
    s.scanAzimuthStart = azimuth(v.azimuthStart);
    s.scanAzimuthStop = azimuth(v.azimuthStop);
    s.scanAzimuthIncrement = azimuth(v.azimuthIncrement);
    s.samplesAtAngle = cformat("   %d", v.samples);
}

FrameSelection showFrameInFields(DefinitionEditorState& s, int i) {
    // An index outside the table returns an empty selection, and the repetitions field is left
    // unchanged.
    if (i < 0 || i >= s.scans.frameCount) return {};
    const FrameValues f = s.scans.frame(i);
    s.repetitions = cformat("   %d", f.repetitions);
    // A frame can still name a scan that has since been removed. Any index outside the current
    // scan count becomes "none", so the caller selects nothing rather than a row that does not
    // exist.
    auto existing = [&](int scan) -> std::optional<int> {
        if (scan >= 0 && scan < s.scans.scanCount) return scan;
        return std::nullopt;
    };
    return {existing(f.startScan), existing(f.stopScan)};
}

} // namespace kalto
