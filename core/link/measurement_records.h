#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "link/status_block.h"

namespace kalto {

// Bounds of the measurement data reply: what a batch and a sky-tip calibration can hold.
inline constexpr int kMaxBatchMdfs = 100;
inline constexpr size_t kMaxMdfNameLength = 255;
inline constexpr int kMaxAirmassPoints = 19;
inline constexpr int kTrkSubSamples = 100;
inline constexpr float kTrkKelvinPerCount = 0.05f;

// Field 18 of the measurement data: the batch now running and its new data files.
struct MeasurementInformation {
    int32_t startTime = 0;
    int32_t stopTime = -1;   // -1: not known
    int32_t duration = -1;   // seconds; -1 unlimited
    int32_t fileBackup = 0;
    int32_t repetition = 0;  // counted from 0
    int32_t repetitions = 0;
    std::vector<std::string> mdfNames;
    int32_t currentMdf = -1;
    std::string baseName;
};

// A brightness temperature sample: 2n temperatures (K), then elevation and azimuth.
struct BrtSample {
    int32_t time = 0;
    std::vector<float> temperatures;
    float elevation = 0.0f;
    float azimuth = 0.0f;
};

// A tracking block: 100 sub-samples of 2n channels, already in kelvin; value k x 2n + j
// is sub-sample k of channel j.
struct TrkBlock {
    int32_t time = 0;
    std::vector<float> kelvin;
    float elevation = 0.0f;
    float azimuth = 0.0f;
};

// A housekeeping sample: 2n + 4 values in the order of the HKD file.
struct HkdSample {
    int32_t time = 0;
    std::vector<float> values;
};

// One channel's fit of a sky-tip calibration (present for channels with status not 0).
struct SkyTipFit {
    int channel = 0;
    std::vector<float> opacities; // k
    float intercept = 0.0f;
    float slope = 0.0f;
};

struct SkyTipResult {
    int32_t time = 0;
    std::vector<float> gain, systemTemperature, correlation, chiSquare, noiseTemperature; // 2n each
    std::vector<int32_t> status; // 2n: 2 success, 1 failed, 0 no fit
    std::vector<float> airmass;  // k
    std::vector<std::vector<float>> voltages; // 2n rows of k + 1
    std::vector<SkyTipFit> fits;
};

// SEND_MEAS_DATA.
struct MeasurementDataReply {
    StatusBlock status; // without the GPS-present byte, which this reply does not carry
    int32_t triggerWait = 0;
    int32_t triggerTime = 0;
    std::optional<MeasurementInformation> information; // with a new-file notice
    std::optional<BrtSample> brt;
    std::optional<TrkBlock> trk;
    std::optional<HkdSample> hkd;
    uint8_t skyTipRunning = 0;
    std::optional<SkyTipResult> skyTip;
};

// GET_SKD_TIMING.
struct SkyTipTimingReply {
    int32_t lastCalibration = 0;
    int32_t nextCalibration = 0;
    uint8_t immediateBlocked = 0;
};

// SEND_ABSCAL_INFO.
struct LiquidNitrogenReply { float temperature = 0.0f; };

// SEND_ABSCAL_STAT.
struct AbsoluteCalibrationStatusReply {
    int32_t secondsOnLoad = 0;
    int32_t phase = 0;
    float voltageH = 0.0f;
    float voltageV = 0.0f;
    float ambientTarget = 0.0f;
    float environment = 0.0f;
};

// SEND_ABSCAL_RES: six H/V pairs.
struct AbsoluteCalibrationResultReply {
    std::array<float, 2> systemTemperature{}, gain{}, noiseDiode{}, dickeCorrection{}, leakage{}, brightness{};
};

// GET_AZEL_ADJ_DAT.
struct AdjustmentDataReply {
    int32_t time = 0;
    float azimuth = 0.0f;
    float elevation = 0.0f;
    bool newPoint = false;
    int32_t pointIndex = 0;
    float pointAngle = 0.0f;
    std::vector<float> channels; // 2n
};

// The 60-byte calibration record of one calibration of one receiver.
struct CalibrationRecord {
    int32_t type = 0; // 0 none, 1 absolute, 2 sky-dip
    int32_t time = 0;
    float pressure = 0.0f;
    float hotLoad = 0.0f;
    float coldLoad = 0.0f;
    std::array<float, 2> gain{}, noiseDiode{}, systemNoise{}, dickeCorrection{}, leakage{};
};
inline constexpr size_t kCalibrationRecordSize = 60;

// GET_REC_HIST_DAT.
struct ReceiverHistoryReply {
    struct Entry {
        int32_t type = 0;
        int32_t time = 0;
    };
    std::vector<Entry> entries;
};

// GET_CAL_HIST.
struct CalibrationHistoryReply { CalibrationRecord record; };

// GET_ALL_CALS.
struct AllCalibrationsReply {
    std::array<int32_t, 10> present{};
    std::vector<CalibrationRecord> records; // record j for receiver j + 1
};

} // namespace kalto

namespace kalto {

// What the link keeps of the measurement data between replies.
struct MeasurementState {
    int32_t triggerWait = 0;
    int32_t triggerTime = 0; // taken only while the trigger flag is set
    std::optional<MeasurementInformation> information; // from the last new-file notice
    uint8_t skyTipRunning = 0;
};

} // namespace kalto
