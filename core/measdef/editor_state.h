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
// and reads it back; every rule of the editor works on it. Comments name the controls.
struct DefinitionEditorState {
    // --- page "Sky Tipping"
    bool skyTipping = false;                                   // SkyDipEnaMA
    SkyTipAngleList skyTipAngles = defaultSkyTipAngles();      // MASktLB
    std::string newSkyTipAngle;                                // MASktAng
    std::string skyTipAzimuth = "  0.0 DEG";                   // SKDAzimuth
    std::string northAzimuth = "  0.0 DEG";                    // edNorthAzi
    int skyTipPeriod = 5;                                      // SkyDipPeriodMA
    bool periodAbsolute = false;                               // PeriodAbsRB / PeriodRelRB
    bool firstCalibrationAtStart = true;                       // FirstCalCB
    std::array<bool, kCalibrationChannelCount> calibrationChannels{true, true, true, true, true, true}; // F1MasterCb..
    bool chiThresholds = true;                                 // MAEnableCHICB
    bool correlationThresholds = true;                         // MAEnableCorrCB
    ThresholdSet shownThresholds = ThresholdSet::Chi2;         // MAChiThrBut / MACorrThrBut
    std::array<std::string, kCalibrationChannelCount> thresholdTexts{"  0.3000", "  0.3000", "  0.3000",
                                                                     "  0.3000", "  0.3000", "  0.3000"}; // MAR1Thr..
    std::array<float, kThresholdCount> thresholds = MeasurementDefinition{}.thresholds;
    bool polarisationDifferenceCorrected = true;               // SKDPolDiffCorr
    bool tauApproximation = false;                             // TauApprox

    // --- page "Products + Integration"
    bool brt = true;                                           // BTCB
    int brtIntegration = 0;                                    // IntBT
    bool hkd = true;                                           // HKCB
    int hkdIntegration = 0;                                    // IntHK
    bool level0Files = false;                                  // LV0CB
    bool fileBackup = false;                                   // FileBackup

    // --- page "Scanning"
    int scanType = kConstantAngles;                            // ConstAngRB / GeneralScanRB / SunTrackRB
    std::string constantElevation = "    30.0 DEG";            // EditConstAng
    std::string constantAzimuth = "   0.0 DEG";                // EditConstAng2
    std::string scanElevationStart = "90.0 DEG";               // ScanStartAng
    std::string scanElevationStop = "45.0 DEG";                // ScanStopAng
    std::string scanElevationIncrement = "2.4 DEG";            // ScanDelAng
    std::string scanAzimuthStart = "180.0 DEG";                // ScanStartAng2
    std::string scanAzimuthStop = "210.0 DEG";                 // ScanStopAng2
    std::string scanAzimuthIncrement = "5.0 DEG";              // ScanDelAng2
    std::string samplesAtAngle = "1";                          // SamplesAtAngle
    ScanTable scans;                                           // ScanLB, StartScanLB, StopScanLB, FrameLB
    std::string repetitions = "1";                             // Repetitions
    bool frameTrigger = false;                                 // RepTrig
    int frameTriggerPeriod = 3;                                // RepTrigPeriod
    std::string rainElevationLimit = "    30.0 DEG";           // ElevRainLimit
    std::string lowestStartElevation = "10.0 DEG";             // LowElevStartAng
    std::string lowestStopElevation = "10.0 DEG";              // LowElevStopAng
    int calibrationInterval = 6;                               // TrackCalInt
    bool startByElevation = true;                              // StartByElev
    bool stopByElevation = true;                               // StopByElev
    int scanObject = 0;                                        // ScanObject
    int astroSampling = 2;                                     // AstroSampling
    std::string rightAscension = "100.0 DEG";                  // AstroRA
    std::string declination = "50.0 DEG";                      // AstroDecl

    // --- page "Timing + ..."
    bool temperatureSmoothing = true;                          // SmoothTS
    bool triggeredStart = false;                               // StartTimeImmRB / StartTimeTriggerRB
    std::string startDate = "010101";                          // EditStartDate, DDMMYY
    std::string startTime = "000000";                          // EditStartTime, HHMMSS
    bool ignoreStartDate = false;                              // IgnoreStartDate
    bool ignoreStartHour = false;                              // IgnoreStartHour
    bool raster = false;                                       // RasterCB
    int rasterPeriod = 0;                                      // RasterPeriod
    bool limited = false;                                      // TermLimit / TermUnlimit
    bool stopByDateTime = false;                               // StopDur / StopTimeDate
    std::string duration = "     10000";                       // Duration
    std::string stopDate = "010101";                           // MaskStopDate
    std::string stopTime = "000000";                           // MaskStopTime
    bool ignoreStopDate = false;                               // IgnoreStopDate
    bool ignoreStopHour = false;                               // IgnoreStopHour
    std::string filename = "FileName";                         // MeasFn
    int newFileEvery = 0;                                      // NewFNCB
    int filenameConvention = 9;                                // FNConvCB
    bool automaticZenithCorrection = true;                     // AutoPolCorr
    bool lwpThresholdCorrection = true;                        // LWPThresh
    bool runWithoutHost = false;                               // cbWithoutHost

    // --- page "MDF + MBF Storage"
    BatchList batch;                                           // BatchFileLB2 and InvisibleLB
    std::string batchRepetitionText = "1";                     // BatchRepFac
    int batchRepetitionFactor = 1;
    std::string batchFileName;                                 // BatchFileName
    std::string mdfFileName;                                   // MDFFileName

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
// Shows a threshold set: the six fields get its thresholds with "  %6.4f".
void showThresholdSet(DefinitionEditorState& state, ThresholdSet set);

// The text of a numeric entry control (nullptr for a name that is none).
std::string* entryText(DefinitionEditorState& state, std::string_view control);
// Leaving a numeric field (or Enter in it): the field's rule of numericFields() applied
// to the state; thresholds and the batch repetition factor also store their value.
void leaveEntryField(DefinitionEditorState& state, std::string_view control);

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
