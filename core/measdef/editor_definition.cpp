/*
 * Converts between the definition editor's state and a MeasurementDefinition in both directions.
 * definitionFromEditor first checks the filename length and, when used, the start and stop
 * date/time digits; it returns a message and no definition at the first failure. Otherwise it
 * copies each setting, reading angle texts as floats, booleans as 0/1 and some list positions as
 * seconds. applyDefinitionToEditor goes the other way: it loads only the parts the definition's
 * modes use and rewrites texts in each entry's own write-back format. It returns the first frame's
 * scan selection for general scans.
 */
#include "measdef/editor_definition.h"

#include "common/cformat.h"
#include "common/cp1252.h"
#include "common/leading_number.h"
#include "measdef/editor_fields.h"
#include "measdef/entry_datetime.h"
#include "measdef/field_text.h"
#include "measdef/mdf_lists.h"

namespace kalto {

namespace {

// Only the number at the start of the text is read, so the " DEG" suffix the entries write after
// the value plays no part.
float angleOf(const std::string& text) { return static_cast<float>(leadingFloat(text)); }
int32_t flag(bool on) { return on ? 1 : 0; }

// Overwrites both digit texts with those of the decoded timestamp.
void setEntryDateTime(std::string& date, std::string& time, int32_t stamp) {
    const CalendarTime t = decodeTimestamp(stamp);
    date = entryDateDigits(t);
    time = entryTimeDigits(t);
}

// When none of the first `searched` list entries has these seconds, index is left unchanged, so an
// unknown stored value keeps the editor's current choice.
void selectSeconds(int& index, const ChoiceList& list, int32_t seconds, int searched) {
    if (auto found = entryWithSeconds(list, seconds, searched)) index = *found;
}

} // namespace

// With no '.', find gives npos and substr keeps the whole text. For example "DATA.BRT" gives
// "DATA", while ".BRT" gives "" and so "MyFileNm".
std::string baseFilenameOf(std::string_view filenameText) {
    const std::string_view base = filenameText.substr(0, filenameText.find('.'));
    return base.empty() ? "MyFileNm" : std::string(base);
}

// The filename is converted to CP1252 before the length check, so the limit counts 8-bit
// characters rather than UTF-8 bytes.
DefinitionFromEditor definitionFromEditor(const DefinitionEditorState& s) {
    const EditorEnabling enabled = editorEnabling(s);
    MeasurementDefinition d;
    const std::string filename = utf8ToCp1252(s.filename);
    if (filename.size() > kMaxMdfTextLength)
        return {std::nullopt, cformat("The filename is longer than %d characters!| |Filename",
                                      static_cast<int>(kMaxMdfTextLength))};

    // Only the recorded marker depends on the boxes; both integration positions are stored whether
    // or not their product is recorded.
    d.brtProduct = s.brt ? kProductRecorded : 0;
    d.hkdProduct = s.hkd ? kProductRecorded : 0;
    d.baseFilename = baseFilenameOf(filename);
    d.brtIntegration = s.brtIntegration;
    d.hkdIntegration = s.hkdIntegration;
    // d.startTime is set only for a triggered start and otherwise keeps the definition's default.
    d.startMode = s.triggeredStart ? 1 : 0;
    if (s.triggeredStart) {
        const auto stamp = entryTimestamp(s.startDate, s.startTime);
        if (!stamp) return {std::nullopt, "The start date or time is not valid!|Please enter DD MM YY and HH MM SS.|Start Time"};
        d.startTime = *stamp;
    }
    d.temperatureSmoothing = flag(s.temperatureSmoothing);
    // The stored termination mode is inverted against the flag: 0 means limited and 1 means
    // unlimited. stopMode is stored even for an unlimited run.
    d.terminationMode = s.limited ? 0 : 1;
    d.stopMode = s.stopByDateTime ? 1 : 0;
    // Date/time digits are parsed only for a limited stop by date/time. In every other case,
    // including unlimited, the duration text's leading integer fills the field.
    if (s.limited && s.stopByDateTime) {
        const auto stamp = entryTimestamp(s.stopDate, s.stopTime);
        if (!stamp) return {std::nullopt, "The stop date or time is not valid!|Please enter DD MM YY and HH MM SS.|Stop Time"};
        d.durationOrStopTime = *stamp;
    } else {
        d.durationOrStopTime = leadingInt(s.duration);
    }
    d.newFileEvery = s.newFileEvery;
    d.filenameConvention = s.filenameConvention;
    d.fileBackup = flag(s.fileBackup);
    d.filenameAsEntered = filename;

    d.scanType = s.scanType;
    d.constantElevation = angleOf(s.constantElevation);
    d.constantAzimuth = angleOf(s.constantAzimuth);
    d.scans = s.scans;
    d.astro.lowestStartElevation = angleOf(s.lowestStartElevation);
    d.astro.lowestStopElevation = angleOf(s.lowestStopElevation);
    // The astro fields are written whatever the scan type. The calibration interval goes out as
    // seconds, not as the list position.
    d.astro.calibrationInterval = entrySeconds(calibrationIntervals(), s.calibrationInterval);
    d.astro.startByElevation = flag(s.startByElevation);
    d.astro.stopByElevation = flag(s.stopByElevation);
    d.astro.scanObject = s.scanObject;
    d.astro.rightAscension = angleOf(s.rightAscension);
    d.astro.declination = angleOf(s.declination);
    d.astro.samplingRate = s.astroSampling;

    d.skyTipping = flag(s.skyTipping);
    // A channel is stored as 1 only when its box is checked and calibrationChannelShown reports it
    // for s.channels, so a checked box of a hidden channel writes 0.
    for (int k = 0; k < kCalibrationChannelCount; ++k)
        d.calibrationChannels[static_cast<size_t>(k)] =
            flag(s.calibrationChannels[static_cast<size_t>(k)] && calibrationChannelShown(s.channels, k));
    d.skyTipAngles = skyTipAngleValues(s.skyTipAngles);
    d.skyTipAzimuth = angleOf(s.skyTipAzimuth);
    d.northAzimuth = angleOf(s.northAzimuth);
    d.skyTipPeriod = s.skyTipPeriod;
    d.periodAbsolute = flag(s.periodAbsolute);
    d.firstCalibrationAtStart = flag(s.firstCalibrationAtStart);
    d.chiThresholdsEnabled = flag(s.chiThresholds);
    d.correlationThresholdsEnabled = flag(s.correlationThresholds);
    d.thresholds = s.thresholds;

    // Exclusive in the file: raster before ignore-hour before ignore-date.
    d.startOption = kStartOptionNone;
    // Later assignments overwrite earlier ones. With both ignore boxes checked, kIgnoreStartHour
    // is stored; a checked raster box replaces either with the raster period's seconds. The raster
    // step is not gated by enabled.startTrigger.
    if (s.ignoreStartDate && enabled.startTrigger) d.startOption = kIgnoreStartDate;
    if (s.ignoreStartHour && enabled.startTrigger) d.startOption = kIgnoreStartHour;
    if (s.raster) d.startOption = entrySeconds(rasterPeriods(), s.rasterPeriod);
    d.stopOption = kStopOptionNone;
    // Same last-wins order for the stop option, gated by enabled.stopDateDetails; there is no
    // raster case here.
    if (s.ignoreStopDate && enabled.stopDateDetails) d.stopOption = kIgnoreStopDate;
    if (s.ignoreStopHour && enabled.stopDateDetails) d.stopOption = kIgnoreStopHour;

    d.frameTrigger = flag(s.frameTrigger);
    // The period is stored in seconds even when the frame trigger is off.
    d.frameTriggerPeriod = entrySeconds(frameTriggerPeriods(), s.frameTriggerPeriod);
    d.rainElevationLimit = angleOf(s.rainElevationLimit);
    d.polarisationDifferenceCorrected = flag(s.polarisationDifferenceCorrected);
    d.automaticZenithCorrection = flag(s.automaticZenithCorrection);
    d.lwpThresholdCorrection = flag(s.lwpThresholdCorrection);
    d.level0Files = flag(s.level0Files);
    d.tauApproximation = flag(s.tauApproximation);
    d.runWithoutHost = flag(s.runWithoutHost);
    // An empty message marks success.
    return {std::move(d), {}};
}

// Fields tied to modes the definition does not use keep the editor's current values. For example,
// integration is loaded only for recorded products and start digits only for a triggered start.
FrameSelection applyDefinitionToEditor(DefinitionEditorState& s, const MeasurementDefinition& d) {
    FrameSelection firstFrame;
    s.brt = d.brtRecorded();
    if (s.brt) s.brtIntegration = d.brtIntegration;
    s.hkd = d.hkdRecorded();
    if (s.hkd) s.hkdIntegration = d.hkdIntegration;
    // The text as the operator typed it (field 13) when it still gives the stored base
    // name; it keeps the typed extension, which the base name alone would lose.
    s.filename = cp1252ToUtf8(baseFilenameOf(d.filenameAsEntered) == d.baseFilename ? d.filenameAsEntered
                                                                                      : d.baseFilename);
    s.triggeredStart = d.triggeredStart();
    if (s.triggeredStart) setEntryDateTime(s.startDate, s.startTime, d.startTime);
    s.temperatureSmoothing = d.temperatureSmoothing != 0;
    s.limited = d.limited();
    // Stop mode and duration are loaded only for limited definitions, and the new-file settings
    // only for unlimited ones, although definitionFromEditor always writes all of them.
    if (s.limited) {
        s.stopByDateTime = d.stopMode == 1;
        // When the run stops by duration, the following else line formats the number with the
        // Duration entry's own format, found through entryFormat.
        if (s.stopByDateTime) setEntryDateTime(s.stopDate, s.stopTime, d.durationOrStopTime);
        else s.duration = cformat(entryFormat(s, s.duration), d.durationOrStopTime);
    } else {
        s.newFileEvery = d.newFileEvery;
        s.filenameConvention = d.filenameConvention;
    }
    s.fileBackup = d.fileBackup != 0;

    s.scanType = d.scanType;
    // Only the branch of the stored scan type is loaded; the other scan types' texts stay as they
    // were.
    if (d.scanType == kConstantAngles) {
        s.constantElevation = exactFieldText(d.constantElevation, entryFormat(s, s.constantElevation));
        s.constantAzimuth = exactFieldText(d.constantAzimuth, entryFormat(s, s.constantAzimuth));
    } else if (d.scanType == kGeneralScan) {
        s.scans = d.scans;
        // Only scan 0 fills the scan entries; all scans are kept in s.scans. These rows use a
        // fixed "%4.1f DEG" format rather than the entries' padded ones.
        if (s.scans.scanCount > 0) {
            const ScanValues first = s.scans.scan(0);
            s.scanElevationStart = exactFieldText(first.elevationStart, "%4.1f DEG");
            s.scanElevationStop = exactFieldText(first.elevationStop, "%4.1f DEG");
            s.scanElevationIncrement = exactFieldText(first.elevationIncrement, "%4.1f DEG");
            s.scanAzimuthStart = exactFieldText(first.azimuthStart, "%4.1f DEG");
            s.scanAzimuthStop = exactFieldText(first.azimuthStop, "%4.1f DEG");
            s.scanAzimuthIncrement = exactFieldText(first.azimuthIncrement, "%4.1f DEG");
            s.samplesAtAngle = cformat("%d", first.samples);
        }
        if (s.scans.frameCount > 0) {
            const FrameValues frame = s.scans.frame(0);
            s.repetitions = cformat("%d", frame.repetitions);
            // Indexes outside 0..scanCount-1 are skipped, leaving firstFrame's default, so a
            // stored frame never selects a list row that does not exist.
            if (frame.startScan >= 0 && frame.startScan < s.scans.scanCount) firstFrame.startScan = frame.startScan;
            if (frame.stopScan >= 0 && frame.stopScan < s.scans.scanCount) firstFrame.stopScan = frame.stopScan;
        }
    } else if (d.scanType == kAstroTracking) {
        s.lowestStartElevation = exactFieldText(d.astro.lowestStartElevation, "%4.1f DEG");
        s.lowestStopElevation = exactFieldText(d.astro.lowestStopElevation, "%4.1f DEG");
        selectSeconds(s.calibrationInterval, calibrationIntervals(), d.astro.calibrationInterval,
                      calibrationIntervals().size());
        s.startByElevation = d.astro.startByElevation != 0;
        s.stopByElevation = d.astro.stopByElevation != 0;
        s.scanObject = d.astro.scanObject;
        s.rightAscension = exactFieldText(d.astro.rightAscension, "%4.1f DEG");
        s.declination = exactFieldText(d.astro.declination, "%4.1f DEG");
        s.astroSampling = d.astro.samplingRate;
    }

    s.skyTipping = d.skyTipping != 0;
    for (size_t k = 0; k < kCalibrationChannelCount; ++k) s.calibrationChannels[k] = d.calibrationChannels[k] != 0;
    // Clearing first makes the loaded angles replace, rather than add to, the angles already
    // listed.
    s.skyTipAngles.clear();
    for (float angle : d.skyTipAngles) insertSkyTipAngle(s.skyTipAngles, skyTipAngleText(angle));
    s.skyTipAzimuth = exactFieldText(d.skyTipAzimuth, entryFormat(s, s.skyTipAzimuth));
    s.northAzimuth = exactFieldText(d.northAzimuth, entryFormat(s, s.northAzimuth));
    s.skyTipPeriod = d.skyTipPeriod;
    s.periodAbsolute = d.periodAbsolute != 0;
    s.firstCalibrationAtStart = d.firstCalibrationAtStart != 0;
    s.chiThresholds = d.chiThresholdsEnabled != 0;
    s.correlationThresholds = d.correlationThresholdsEnabled != 0;
    s.thresholds = d.thresholds;
    // Both threshold sets live in one array: Chi^2 in the first kCalibrationChannelCount slots and
    // correlation after. Entry k therefore shows thresholds[k], or
    // thresholds[kCalibrationChannelCount + k] while the correlation set is shown.
    const size_t shownFirst = s.shownThresholds == ThresholdSet::Chi2 ? 0 : kCalibrationChannelCount;
    for (size_t k = 0; k < kCalibrationChannelCount; ++k)
        s.thresholdTexts[k] = exactFieldText(s.thresholds[shownFirst + k], "%6.4f");

    // startOption holds either a marker or the raster seconds, so each flag is derived by
    // comparison and rasterTrigger decides the raster case.
    s.ignoreStartDate = d.startOption == kIgnoreStartDate;
    s.ignoreStartHour = d.startOption == kIgnoreStartHour;
    s.raster = d.rasterTrigger();
    // Only the first 18 entries of rasterPeriods are searched, whereas the other lookups here
    // search their whole list.
    if (s.raster) selectSeconds(s.rasterPeriod, rasterPeriods(), d.startOption, 18);
    s.ignoreStopDate = d.stopOption == kIgnoreStopDate;
    s.ignoreStopHour = d.stopOption == kIgnoreStopHour;

    s.frameTrigger = d.frameTrigger != 0;
    // The period position is selected even when the frame trigger is off.
    selectSeconds(s.frameTriggerPeriod, frameTriggerPeriods(), d.frameTriggerPeriod, frameTriggerPeriods().size());
    s.rainElevationLimit = exactFieldText(d.rainElevationLimit, entryFormat(s, s.rainElevationLimit));
    s.polarisationDifferenceCorrected = d.polarisationDifferenceCorrected != 0;
    s.automaticZenithCorrection = d.automaticZenithCorrection != 0;
    s.lwpThresholdCorrection = d.lwpThresholdCorrection != 0;
    s.level0Files = d.level0Files != 0;
    s.tauApproximation = d.tauApproximation != 0;
    s.runWithoutHost = d.runWithoutHost != 0;
    return firstFrame;
}

} // namespace kalto
