/*
 * Declares three static tables (text entries, check boxes and choice lists), each row pairing a
 * control name with a captureless lambda that returns a reference to the matching
 * DefinitionEditorState member. Check rows also carry a caption, and choice rows carry the
 * function that builds their list. Callers either walk a table through the span getters or look up
 * one row by name. The returned reference lets the same row both read and write the state.
 * thresholdFieldChannel maps the six threshold entry names to channel indexes by parsing the name,
 * without a table.
 */
#include "measdef/editor_controls.h"

namespace kalto {

namespace {

using S = DefinitionEditorState;

// The lambdas capture nothing, so they convert to the plain function pointers the control structs
// hold. Each lambda names its parameter s, so the member argument must be an expression on s, such
// as s.thresholdTexts[0].
#define KALTO_TEXT(name, member) TextControl{name, [](S& s) -> std::string& { return member; }}
#define KALTO_CHECK(name, caption, member) CheckControl{name, caption, [](S& s) -> bool& { return member; }}
#define KALTO_CHOICE(name, list, member) ChoiceControl{name, list, [](S& s) -> int& { return member; }}

// Row order is the order textControls() yields. Names must stay unique, because byName returns the
// first match only.
const TextControl kTexts[] = {
    KALTO_TEXT("MASktAng", s.newSkyTipAngle),
    KALTO_TEXT("SKDAzimuth", s.skyTipAzimuth),
    KALTO_TEXT("edNorthAzi", s.northAzimuth),
    KALTO_TEXT("MAR1Thr", s.thresholdTexts[0]),
    KALTO_TEXT("MAR2Thr", s.thresholdTexts[1]),
    KALTO_TEXT("MAR3Thr", s.thresholdTexts[2]),
    KALTO_TEXT("MAR4Thr", s.thresholdTexts[3]),
    KALTO_TEXT("MAR5Thr", s.thresholdTexts[4]),
    KALTO_TEXT("MAR6Thr", s.thresholdTexts[5]),
    KALTO_TEXT("EditConstAng", s.constantElevation),
    KALTO_TEXT("EditConstAng2", s.constantAzimuth),
    KALTO_TEXT("ScanStartAng", s.scanElevationStart),
    KALTO_TEXT("ScanStopAng", s.scanElevationStop),
    KALTO_TEXT("ScanDelAng", s.scanElevationIncrement),
    KALTO_TEXT("ScanStartAng2", s.scanAzimuthStart),
    KALTO_TEXT("ScanStopAng2", s.scanAzimuthStop),
    KALTO_TEXT("ScanDelAng2", s.scanAzimuthIncrement),
    KALTO_TEXT("SamplesAtAngle", s.samplesAtAngle),
    KALTO_TEXT("Repetitions", s.repetitions),
    KALTO_TEXT("ElevRainLimit", s.rainElevationLimit),
    KALTO_TEXT("LowElevStartAng", s.lowestStartElevation),
    KALTO_TEXT("LowElevStopAng", s.lowestStopElevation),
    KALTO_TEXT("AstroRA", s.rightAscension),
    KALTO_TEXT("AstroDecl", s.declination),
    KALTO_TEXT("EditStartDate", s.startDate),
    KALTO_TEXT("EditStartTime", s.startTime),
    KALTO_TEXT("Duration", s.duration),
    KALTO_TEXT("MaskStopDate", s.stopDate),
    KALTO_TEXT("MaskStopTime", s.stopTime),
    KALTO_TEXT("MeasFn", s.filename),
    KALTO_TEXT("BatchRepFac", s.batchRepetitionText),
    KALTO_TEXT("BatchFileName", s.batchFileName),
    KALTO_TEXT("MDFFileName", s.mdfFileName),
};

// The six channel boxes carry an empty caption in this table.
const CheckControl kChecks[] = {
    KALTO_CHECK("SkyDipEnaMA", "Enable Sky Tipping", s.skyTipping),
    KALTO_CHECK("FirstCalCB", "first cal. @ mea. start", s.firstCalibrationAtStart),
    KALTO_CHECK("F1MasterCb", "", s.calibrationChannels[0]),
    KALTO_CHECK("F2MasterCb", "", s.calibrationChannels[1]),
    KALTO_CHECK("F3MasterCb", "", s.calibrationChannels[2]),
    KALTO_CHECK("F4MasterCb", "", s.calibrationChannels[3]),
    KALTO_CHECK("F5MasterCb", "", s.calibrationChannels[4]),
    KALTO_CHECK("F6MasterCb", "", s.calibrationChannels[5]),
    KALTO_CHECK("MAEnableCHICB", "Enable CHI&^2 thresholds", s.chiThresholds),
    KALTO_CHECK("MAEnableCorrCB", "Enable linear correlation thresholds", s.correlationThresholds),
    KALTO_CHECK("SKDPolDiffCorr", "Corrected", s.polarisationDifferenceCorrected),
    KALTO_CHECK("TauApprox", "Use Tau Approx. (Tau prop. to TB)", s.tauApproximation),
    KALTO_CHECK("BTCB", "Brightness Temperatures", s.brt),
    KALTO_CHECK("HKCB", "Housekeeping Data", s.hkd),
    KALTO_CHECK("LV0CB", "Level 0 Data Files", s.level0Files),
    KALTO_CHECK("FileBackup", "Enable File Backup (not Astro-Tracking)", s.fileBackup),
    KALTO_CHECK("RepTrig", "Trigger", s.frameTrigger),
    KALTO_CHECK("StartByElev", "Start Trigger by Elevation", s.startByElevation),
    KALTO_CHECK("StopByElev", "Stop Trigger by Elevation", s.stopByElevation),
    KALTO_CHECK("SmoothTS", "Temperature Sensor", s.temperatureSmoothing),
    KALTO_CHECK("IgnoreStartDate", "Ignore Date", s.ignoreStartDate),
    KALTO_CHECK("IgnoreStartHour", "Ignore Hour", s.ignoreStartHour),
    KALTO_CHECK("RasterCB", "Raster:", s.raster),
    KALTO_CHECK("IgnoreStopDate", "Ignore Date", s.ignoreStopDate),
    KALTO_CHECK("IgnoreStopHour", "Ignore Hour", s.ignoreStopHour),
    KALTO_CHECK("AutoPolCorr", "Automatic Zenith Correction", s.automaticZenithCorrection),
    KALTO_CHECK("LWPThresh", "LWP Threshold Correction", s.lwpThresholdCorrection),
    KALTO_CHECK("cbWithoutHost", "Run Without Host", s.runWithoutHost),
};

// Each row stores the position in its list, not the listed value. IntBT and IntHK share
// integrationTimes but write separate members.
const ChoiceControl kChoices[] = {
    KALTO_CHOICE("SkyDipPeriodMA", skyTipPeriods, s.skyTipPeriod),
    KALTO_CHOICE("IntBT", integrationTimes, s.brtIntegration),
    KALTO_CHOICE("IntHK", integrationTimes, s.hkdIntegration),
    KALTO_CHOICE("RepTrigPeriod", frameTriggerPeriods, s.frameTriggerPeriod),
    KALTO_CHOICE("TrackCalInt", calibrationIntervals, s.calibrationInterval),
    KALTO_CHOICE("ScanObject", scanObjects, s.scanObject),
    KALTO_CHOICE("AstroSampling", astroSamplingRates, s.astroSampling),
    KALTO_CHOICE("RasterPeriod", rasterPeriods, s.rasterPeriod),
    KALTO_CHOICE("NewFNCB", newFileIntervals, s.newFileEvery),
    KALTO_CHOICE("FNConvCB", filenameConventions, s.filenameConvention),
};

#undef KALTO_TEXT
#undef KALTO_CHECK
#undef KALTO_CHOICE

// Linear search comparing the view with each row's C string name; an unknown name gives nullptr,
// which callers must check.
template <typename T, size_t N> const T* byName(const T (&table)[N], std::string_view name) {
    for (const T& c : table)
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace

// The arrays have static storage, so these spans stay valid for the whole run.
std::span<const TextControl> textControls() { return kTexts; }
std::span<const CheckControl> checkControls() { return kChecks; }
std::span<const ChoiceControl> choiceControls() { return kChoices; }

const TextControl* textControl(std::string_view name) { return byName(kTexts, name); }
const CheckControl* checkControl(std::string_view name) { return byName(kChecks, name); }
const ChoiceControl* choiceControl(std::string_view name) { return byName(kChoices, name); }

// Accepts exactly seven characters: "MAR", a digit 1 to 6, then "Thr". For example "MAR4Thr" gives
// '4' - '1' = 3, while "MAR7Thr", "MAR10Thr" and "mar1Thr" give nullopt. The digit range check
// keeps the subtraction within 0..5.
std::optional<int> thresholdFieldChannel(std::string_view name) {
    if (name.size() == 7 && name.starts_with("MAR") && name.ends_with("Thr") && name[3] >= '1' && name[3] <= '6')
        return name[3] - '1';
    return std::nullopt;
}

} // namespace kalto
