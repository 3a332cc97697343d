#include "measdef/editor_state.h"

#include "common/cformat.h"
#include "common/leading_number.h"
#include "measdef/editor_controls.h"
#include "measdef/entry_datetime.h"
#include "measdef/field_rules.h"

namespace kalto {

DefinitionEditorState newEditorState(const CalendarTime& nowUtc) {
    DefinitionEditorState s;
    s.startDate = s.stopDate = entryDateDigits(nowUtc);
    s.startTime = s.stopTime = entryTimeDigits(nowUtc);
    return s;
}

EditorEnabling editorEnabling(const DefinitionEditorState& s) {
    EditorEnabling e;
    e.startTrigger = s.triggeredStart;
    e.limited = s.limited;
    e.durationDetails = s.limited && !s.stopByDateTime;
    e.stopDateDetails = s.limited && s.stopByDateTime;
    e.unlimited = !s.limited;
    e.constantAngles = s.scanType == kConstantAngles;
    e.generalScan = s.scanType == kGeneralScan;
    e.astroTracking = s.scanType == kAstroTracking;
    return e;
}

const char* thresholdSetName(ThresholdSet set) { return set == ThresholdSet::Chi2 ? "CHI^2" : "Correlation"; }

void showThresholdSet(DefinitionEditorState& s, ThresholdSet set) {
    s.shownThresholds = set;
    const size_t first = set == ThresholdSet::Chi2 ? 0 : kCalibrationChannelCount;
    for (size_t k = 0; k < kCalibrationChannelCount; ++k)
        s.thresholdTexts[k] = cformat("  %6.4f", static_cast<double>(s.thresholds[first + k]));
}

std::string* entryText(DefinitionEditorState& s, std::string_view control) {
    const TextControl* c = textControl(control);
    return c ? &c->value(s) : nullptr;
}

void leaveEntryField(DefinitionEditorState& s, std::string_view control) {
    const NumericField* left = numericField(control);
    if (!left) return;
    const NumericField* field = left->checks ? numericField(left->checks) : left;
    std::string* text = field ? entryText(s, field->control) : nullptr;
    if (!text || !field->rule) return;
    const EntryOutcome outcome = applyEntryRule(*field->rule, *text, s.batchRepetitionFactor);
    *text = outcome.text;
    if (field->rule->kind == EntryKind::RepetitionFactor) s.batchRepetitionFactor = static_cast<int>(outcome.value);
    if (auto k = thresholdFieldChannel(field->control)) {
        const size_t first = s.shownThresholds == ThresholdSet::Chi2 ? 0 : kCalibrationChannelCount;
        s.thresholds[first + static_cast<size_t>(*k)] = static_cast<float>(outcome.value);
    }
}

ScanValues scanFromFields(const DefinitionEditorState& s) {
    auto angle = [](const std::string& t) { return static_cast<float>(leadingFloat(t)); };
    return {angle(s.scanElevationStart), angle(s.scanElevationStop), angle(s.scanElevationIncrement),
            angle(s.scanAzimuthStart),   angle(s.scanAzimuthStop),   angle(s.scanAzimuthIncrement),
            leadingInt(s.samplesAtAngle)};
}

void showScanInFields(DefinitionEditorState& s, int i) {
    if (i < 0 || i >= s.scans.scanCount) return;
    const ScanValues v = s.scans.scan(i);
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
    if (i < 0 || i >= s.scans.frameCount) return {};
    const FrameValues f = s.scans.frame(i);
    s.repetitions = cformat("   %d", f.repetitions);
    auto existing = [&](int scan) -> std::optional<int> {
        if (scan >= 0 && scan < s.scans.scanCount) return scan;
        return std::nullopt;
    };
    return {existing(f.startScan), existing(f.stopScan)};
}

} // namespace kalto
