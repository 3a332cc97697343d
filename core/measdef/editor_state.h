#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/timestamp.h"
#include "measdef/batch_list.h"
#include "measdef/measurement_definition.h"
#include "measdef/receiver_channels.h"
#include "measdef/skytip_angles.h"

namespace kalto {

enum class ThresholdSet : int { Chi2 = 0, Correlation = 1 };

// Everything the definition editor holds: the value of every control (texts in UTF-8 as
// typed or shown, check boxes, radio groups, list positions) and the in-memory parts of
// the definition (scans and frames, the twelve thresholds). The window shows this state
// and reads it back; every rule of the editor works on it. The initialisers are the
// defaults on first opening; which control holds which member, and the rules of its
// text, is declared once in the field rows of editor_fields.cpp.
struct DefinitionEditorState {
    // --- page "Sky Tipping"
    bool skyTipping = false;
    SkyTipAngleList skyTipAngles = defaultSkyTipAngles();  // MASktLB
    std::string newSkyTipAngle;
    std::string skyTipAzimuth = "  0.0 DEG";
    std::string northAzimuth = "  0.0 DEG";
    int skyTipPeriod = 5;
    bool periodAbsolute = false;
    bool firstCalibrationAtStart = true;
    std::array<bool, kCalibrationChannelCount> calibrationChannels{true, true, true, true, true, true};
    bool chiThresholds = true;
    bool correlationThresholds = true;
    ThresholdSet shownThresholds = ThresholdSet::Chi2;
    std::array<std::string, kCalibrationChannelCount> thresholdTexts{"  0.3000", "  0.3000", "  0.3000",
                                                                     "  0.3000", "  0.3000", "  0.3000"};
    std::array<float, kThresholdCount> thresholds = MeasurementDefinition{}.thresholds;
    bool polarisationDifferenceCorrected = true;
    bool tauApproximation = false;

    // --- page "Products + Integration"
    bool brt = true;
    int brtIntegration = 0;
    bool hkd = true;
    int hkdIntegration = 0;
    bool level0Files = false;
    bool fileBackup = false;

    // --- page "Scanning"
    int scanType = kConstantAngles;
    std::string constantElevation = "    30.0 DEG";
    std::string constantAzimuth = "   0.0 DEG";
    std::string scanElevationStart = "90.0 DEG";
    std::string scanElevationStop = "45.0 DEG";
    std::string scanElevationIncrement = "2.4 DEG";
    std::string scanAzimuthStart = "180.0 DEG";
    std::string scanAzimuthStop = "210.0 DEG";
    std::string scanAzimuthIncrement = "5.0 DEG";
    std::string samplesAtAngle = "1";
    ScanTable scans;                                       // ScanLB, StartScanLB, StopScanLB, FrameLB
    std::string repetitions = "1";
    bool frameTrigger = false;
    int frameTriggerPeriod = 3;
    std::string rainElevationLimit = "    30.0 DEG";
    std::string lowestStartElevation = "10.0 DEG";
    std::string lowestStopElevation = "10.0 DEG";
    int calibrationInterval = 6;
    bool startByElevation = true;
    bool stopByElevation = true;
    int scanObject = 0;
    int astroSampling = 2;
    std::string rightAscension = "100.0 DEG";
    std::string declination = "50.0 DEG";

    // --- page "Timing + ..."
    bool temperatureSmoothing = true;
    bool triggeredStart = false;
    std::string startDate = "010101";                      // DDMMYY
    std::string startTime = "000000";                      // HHMMSS
    bool ignoreStartDate = false;
    bool ignoreStartHour = false;
    bool raster = false;
    int rasterPeriod = 0;
    bool limited = false;
    bool stopByDateTime = false;
    std::string duration = "     10000";
    std::string stopDate = "010101";
    std::string stopTime = "000000";
    bool ignoreStopDate = false;
    bool ignoreStopHour = false;
    std::string filename = "FileName";
    int newFileEvery = 0;
    int filenameConvention = 9;
    bool automaticZenithCorrection = true;
    bool lwpThresholdCorrection = true;
    bool runWithoutHost = false;

    // --- page "MDF + MBF Storage"
    BatchList batch;                                       // BatchFileLB2 and InvisibleLB
    std::string batchRepetitionText = "1";
    int batchRepetitionFactor = 1;
    std::string batchFileName;
    std::string mdfFileName;

    // --- the connected radiometer (relabelled with every identity)
    ReceiverChannels channels;
};

// The editor as created: defaults, with the four date and time fields set to `nowUtc`.
DefinitionEditorState newEditorState(const CalendarTime& nowUtc);

// Which control groups the start mode, the termination and the scan type enable.
struct EditorEnabling {
    bool startTrigger = false;     // start date/time with labels and masks, the ignore boxes, raster
    bool limited = false;          // "Stop by Duration", "Stop by Time/Date", the filename field
    bool durationDetails = false;  // the duration field and its labels
    bool stopDateDetails = false;  // stop date/time with masks, the two stop ignore boxes
    bool unlimited = false;        // "New Filename every:", "Filename convention:"
    bool constantAngles = false;
    bool generalScan = false;
    bool astroTracking = false;
    bool operator==(const EditorEnabling&) const = default;
};
EditorEnabling editorEnabling(const DefinitionEditorState& state);

// "CHI^2" or "Correlation".
const char* thresholdSetName(ThresholdSet set);

// The scan the six angle fields and the samples field describe (leading numbers).
ScanValues scanFromFields(const DefinitionEditorState& state);
// Clicking scan i: its values in the fields ("   %4.1f DEG", "   %5.1f DEG", "   %d").
void showScanInFields(DefinitionEditorState& state, int i);
// Clicking frame i: the repetitions field shows "   %d"; the start and stop scans to select.
struct FrameSelection {
    std::optional<int> startScan;  // none when the stored scan no longer exists
    std::optional<int> stopScan;
};
FrameSelection showFrameInFields(DefinitionEditorState& state, int i);

} // namespace kalto
