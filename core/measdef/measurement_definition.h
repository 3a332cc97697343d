#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

// The MDF version this host writes and reads (shown to the operator as 8.00).
constexpr int32_t kMdfVersion = 800;

constexpr int kMaxScans = 100;
constexpr int kMaxFrames = 100;
constexpr int kCalibrationChannelCount = 6;
constexpr int kThresholdCount = 12;
// Counted strings of an MDF hold at most 256 bytes with their NUL.
constexpr size_t kMaxMdfTextLength = 255;
// Distinct sky-tip angles at one decimal between 0.0 and 90.0.
constexpr int kMaxSkyTipAngles = 901;

// Product words of fields 2 and 3.
constexpr int32_t kProductRecorded = 3;

enum ScanTypeValue : int32_t { kConstantAngles = 0, kGeneralScan = 1, kAstroTracking = 2 };
enum StartOptionValue : int32_t { kStartOptionNone = 0, kIgnoreStartDate = 1, kIgnoreStartHour = 2 };
enum StopOptionValue : int32_t { kStopOptionNone = 0, kIgnoreStopDate = 1, kIgnoreStopHour = 2 };

// One scan of a general scan (one row across the seven scan columns).
struct ScanValues {
    float elevationStart = 90.0f;
    float elevationStop = 45.0f;
    float elevationIncrement = 2.4f;
    float azimuthStart = 180.0f;
    float azimuthStop = 210.0f;
    float azimuthIncrement = 5.0f;
    int32_t samples = 1;
    bool operator==(const ScanValues&) const = default;
};

// One frame: 0-based first and last scan and how often the frame runs.
struct FrameValues {
    int32_t startScan = 0;
    int32_t stopScan = 0;
    int32_t repetitions = 1;
    bool operator==(const FrameValues&) const = default;
};

// The scans and frames of a general scan as the file stores them: column by column,
// fixed arrays of 100 with a count each. Counts stay within 0..100.
struct ScanTable {
    int32_t scanCount = 0;
    std::array<float, kMaxScans> elevationStart{};
    std::array<float, kMaxScans> elevationStop{};
    std::array<float, kMaxScans> elevationIncrement{};
    std::array<float, kMaxScans> azimuthStart{};
    std::array<float, kMaxScans> azimuthStop{};
    std::array<float, kMaxScans> azimuthIncrement{};
    std::array<int32_t, kMaxScans> samples{};
    int32_t frameCount = 0;
    std::array<int32_t, kMaxFrames> frameStartScan{};
    std::array<int32_t, kMaxFrames> frameStopScan{};
    std::array<int32_t, kMaxFrames> frameRepetitions{};

    ScanValues scan(int i) const;
    void setScan(int i, const ScanValues& v);
    FrameValues frame(int i) const;
    void setFrame(int i, const FrameValues& v);
    // Equal counts and equal values within the counts (entries beyond them do not count).
    bool sameContent(const ScanTable& other) const;
};

struct AstroTrackingBlock {
    float lowestStartElevation = 10.0f;
    float lowestStopElevation = 10.0f;
    int32_t calibrationInterval = 3600; // seconds, 0 = NEVER
    int32_t startByElevation = 1;
    int32_t stopByElevation = 1;
    int32_t scanObject = 0;
    float rightAscension = 100.0f;
    float declination = 50.0f;
    int32_t samplingRate = 2;
    bool operator==(const AstroTrackingBlock&) const = default;
};

// Every field of an MDF, numbered as in the file (texts are the file's 8-bit bytes).
// Fields whose presence depends on another field keep their value when absent; the
// codec writes and reads them only when present.
struct MeasurementDefinition {
    int32_t version = kMdfVersion;                 // 1
    int32_t brtProduct = kProductRecorded;         // 2: non-zero = recorded
    int32_t hkdProduct = kProductRecorded;         // 3
    std::string baseFilename = "FileName";         // 4
    int32_t brtIntegration = 0;                    // 5: choice index, with field 2
    int32_t hkdIntegration = 0;                    // 6: choice index, with field 3
    int32_t startMode = 0;                         // 7: 0 immediately, 1 triggered
    int32_t startTime = 0;                         // 8: time stamp, with start mode 1
    int32_t temperatureSmoothing = 1;              // 9
    int32_t terminationMode = 1;                   // 10: 0 LIMITED, 1 UNLIMITED
    int32_t stopMode = 0;                          // 11a: 0 duration, 1 date/time
    int32_t durationOrStopTime = 10000;            // 11b
    int32_t newFileEvery = 0;                      // 11c: choice index
    int32_t filenameConvention = 9;                // 11d: choice index
    int32_t fileBackup = 0;                        // 12
    std::string filenameAsEntered = "FileName";    // 13
    int32_t scanType = kConstantAngles;            // 14
    float constantElevation = 30.0f;               // 15, scan type 0
    float constantAzimuth = 0.0f;
    ScanTable scans;                               // 15, scan type 1
    AstroTrackingBlock astro;                      // 15, scan type 2
    int32_t skyTipping = 0;                        // 16
    std::array<int32_t, kCalibrationChannelCount> calibrationChannels{1, 1, 1, 1, 1, 1}; // 17
    std::vector<float> skyTipAngles{14.4f, 19.2f, 22.2f, 30.0f, 40.2f, 90.0f};         // 18, 19
    float skyTipAzimuth = 0.0f;                    // 20
    float northAzimuth = 0.0f;                     // 21
    int32_t skyTipPeriod = 5;                      // 22: choice index
    int32_t periodAbsolute = 0;                    // 23
    int32_t firstCalibrationAtStart = 1;           // 24
    int32_t chiThresholdsEnabled = 1;              // 25
    int32_t correlationThresholdsEnabled = 1;      // 26
    // 27: Chi^2 thresholds of channels 1..6, then linear-correlation thresholds 1..6.
    std::array<float, kThresholdCount> thresholds{0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f,
                                                  0.9995f, 0.9995f, 0.9995f, 0.9995f, 0.9995f, 0.9995f};
    int32_t startOption = kStartOptionNone;        // 28: > 2 = raster period in seconds
    int32_t stopOption = kStopOptionNone;          // 29
    int32_t frameTrigger = 0;                      // 30
    int32_t frameTriggerPeriod = 300;              // 31: seconds
    float rainElevationLimit = 30.0f;              // 32
    int32_t polarisationDifferenceCorrected = 1;   // 33
    int32_t automaticZenithCorrection = 1;         // 34
    int32_t lwpThresholdCorrection = 1;            // 35
    int32_t level0Files = 0;                       // 36
    int32_t tauApproximation = 0;                  // 37
    int32_t runWithoutHost = 0;                    // 38

    bool brtRecorded() const { return brtProduct != 0; }
    bool hkdRecorded() const { return hkdProduct != 0; }
    bool triggeredStart() const { return startMode == 1; }
    bool limited() const { return terminationMode == 0; }
    bool rasterTrigger() const { return startOption > kIgnoreStartHour; }
};

} // namespace kalto
