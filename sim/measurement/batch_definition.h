#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kalto::sim {

// A measurement definition as the radiometer PC receives it in a batch transfer.

struct ScanLine {
    float elevationStart = 90, elevationStop = 45, elevationStep = 2.4f;
    float azimuthStart = 180, azimuthStop = 210, azimuthStep = 5;
    int32_t samplesPerPosition = 1;
};

struct Frame {
    int32_t firstScan = 0, lastScan = 0, repetitions = 1;
};

struct AstroTracking {
    float startElevation = 10, stopElevation = 10;
    int32_t internalCalibrationSeconds = 3600;
    bool startTrigger = true, stopTrigger = true;
    int32_t object = 0; // Sun, Moon, Mercury ... Neptune, fixed star
    float rightAscension = 100, declination = 50;
    int32_t samplingRate = 2; // 0.01 s, 0.1 s, 1 s per sub-sample
};

struct SkyTipping {
    std::array<bool, 6> receivers{}; // which receivers take part
    std::vector<float> angles;       // elevations, in the order sent
    float azimuth = 0;
    float northAzimuth = 0;
    int32_t period = 5;              // choice: 10, 20, 30 min, 1, 2, 6, 12, 24 h
    bool periodAbsolute = false;
    bool firstAtStart = true;
    bool chiSquareThresholds = true, correlationThresholds = true;
    std::array<float, 12> thresholds{}; // chi-square of receivers 1..6, then correlation of 1..6
};

enum ScanType : int32_t { kConstantAngles = 0, kGeneralScan = 1, kAstroTracking = 2 };

struct Definition {
    std::string fileName;
    bool brt = true, hkd = true;
    std::string baseName;
    int32_t brtSeconds = 1, hkdSeconds = 1;
    int32_t startMode = 0; // 1: triggered
    int32_t startTime = 0;
    bool smoothing = true;
    int32_t termination = 1; // 0 limited, 1 unlimited
    int32_t stopMode = 0;    // 0 by duration, 1 by time
    int32_t durationOrStop = 10000;
    int32_t newFileSeconds = 3600;
    int32_t filenameConvention = 9;
    bool fileBackup = false;
    int32_t scanType = kConstantAngles;
    float constantElevation = 30, constantAzimuth = 0;
    std::vector<ScanLine> scans;
    std::vector<Frame> frames;
    AstroTracking astro;
    bool skyTippingEnabled = false;
    SkyTipping skyTip;
    int32_t startOption = 0; // 1 ignore date, 2 ignore hour, > 2 raster period in seconds
    int32_t stopOption = 0;  // 1 ignore date, 2 ignore hour
    bool frameTrigger = false;
    int32_t frameTriggerPeriod = 300;
    float rainElevationLimit = 30;
    std::array<bool, 5> processingFlags{}; // fields 33 to 37, used by the radiometer's own products
    bool runWithoutHost = false;
    bool pointingCorrection = false;
    std::array<int32_t, 5> pointingTerms{}; // AW, AN, CA, IE, IA
};

struct Batch {
    int32_t repetitions = 1;
    std::vector<Definition> definitions;
};

} // namespace kalto::sim
