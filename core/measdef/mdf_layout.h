/*
 * Defines the MDF field order after the version word as one template that any visitor with the
 * listed methods can run. Each value is visited in file order with its field number and name.
 * Optional fields are visited only when earlier fields call for them. The scan-type block, field
 * 15, holds one of three field sets, chosen by field 14.
 */
#pragma once
// The MDF field sequence written once and walked by the writer, the reader and the
// dump, so that the three can never disagree about order or presence.
#include <algorithm>

#include "measdef/mdf_lists.h"
#include "measdef/measurement_definition.h"

namespace kalto::mdf_layout {

// A field's number in the file's field table and a name for messages.
struct Field {
    // A short label such as "11a" or "15"; every value in the scan-type block shares "15".
    const char* number;
    const char* name;
};

// Visitor interface (duck-typed):
//   bool ok() const;
//   void i32(const Field&, int32_t&);
//   void choice(const Field&, int32_t&, int entries);   // a position 0..entries-1
//   void count(const Field&, int32_t&, int maximum);     // 0..maximum
//   void f32(const Field&, float&);
//   void text(const Field&, std::string&);               // counted string
//   void i32s(const Field&, int32_t*, int n);
//   void f32s(const Field&, float*, int n);
//   void beginBlock(const Field&); void endBlock();      // the scan-type block, field 15
// Presence conditions read the definition, which a reader has filled up to that point.
template <typename Visitor>
void walkAfterVersion(Visitor& v, MeasurementDefinition& d) {
    v.i32({"2", "BRT product"}, d.brtProduct);
    v.i32({"3", "HKD product"}, d.hkdProduct);
    v.text({"4", "base filename"}, d.baseFilename);
    // Integration times are stored only for a selected product. With brtProduct 0, the file goes
    // from field 4 straight to field 6 or 7.
    if (d.brtProduct != 0) v.choice({"5", "BRT integration time"}, d.brtIntegration, integrationTimes().size());
    if (d.hkdProduct != 0) v.choice({"6", "HKD integration time"}, d.hkdIntegration, integrationTimes().size());
    v.choice({"7", "start mode"}, d.startMode, 2);
    // Only start mode 1 carries a start time.
    if (d.startMode == 1) v.i32({"8", "start time"}, d.startTime);
    v.i32({"9", "data smoothing of temperature sensor"}, d.temperatureSmoothing);
    v.choice({"10", "termination mode"}, d.terminationMode, 2);
    // Termination mode 0 stores 11a and 11b, and mode 1 stores 11c and 11d. As a two-entry choice,
    // no other mode gets past the reader.
    if (d.terminationMode == 0) {
        v.choice({"11a", "stop mode"}, d.stopMode, 2);
        v.i32({"11b", "duration or stop time"}, d.durationOrStopTime);
    }
    if (d.terminationMode == 1) {
        v.choice({"11c", "new file every"}, d.newFileEvery, newFileIntervals().size());
        v.choice({"11d", "filename convention"}, d.filenameConvention, filenameConventions().size());
    }
    v.i32({"12", "file backup on radiometer"}, d.fileBackup);
    v.text({"13", "filename as entered"}, d.filenameAsEntered);
    v.choice({"14", "scan type"}, d.scanType, 3);

    // The block is opened even when the scan type matches none of the branches; it then holds no
    // values.
    v.beginBlock({"15", "scan-type block"});
    if (d.scanType == kConstantAngles) {
        v.f32({"15", "constant elevation angle"}, d.constantElevation);
        v.f32({"15", "constant azimuth angle"}, d.constantAzimuth);
    } else if (d.scanType == kGeneralScan) {
        ScanTable& s = d.scans;
        // Clamping before the count is visited means a writer never emits a count above the array
        // capacity, and the arrays below get exactly that many elements.
        s.scanCount = std::clamp(s.scanCount, 0, kMaxScans);
        s.frameCount = std::clamp(s.frameCount, 0, kMaxFrames);
        v.count({"15", "number of scans"}, s.scanCount, kMaxScans);
        // Each of the seven per-scan arrays below is visited with this many elements, at most
        // kMaxScans, so none is read or written past its end.
        const int ns = std::clamp(s.scanCount, 0, kMaxScans);
        v.f32s({"15", "elevation start angles"}, s.elevationStart.data(), ns);
        v.f32s({"15", "elevation stop angles"}, s.elevationStop.data(), ns);
        v.f32s({"15", "elevation increment angles"}, s.elevationIncrement.data(), ns);
        v.f32s({"15", "azimuth start angles"}, s.azimuthStart.data(), ns);
        v.f32s({"15", "azimuth stop angles"}, s.azimuthStop.data(), ns);
        v.f32s({"15", "azimuth increment angles"}, s.azimuthIncrement.data(), ns);
        v.i32s({"15", "samples per position"}, s.samples.data(), ns);
        v.count({"15", "number of frames"}, s.frameCount, kMaxFrames);
        const int nf = std::clamp(s.frameCount, 0, kMaxFrames);
        v.i32s({"15", "frame start scans"}, s.frameStartScan.data(), nf);
        v.i32s({"15", "frame stop scans"}, s.frameStopScan.data(), nf);
        v.i32s({"15", "frame repetitions"}, s.frameRepetitions.data(), nf);
    } else if (d.scanType == kAstroTracking) {
        AstroTrackingBlock& a = d.astro;
        v.f32({"15", "lowest elevation angle to start scan"}, a.lowestStartElevation);
        v.f32({"15", "lowest elevation angle to stop scan"}, a.lowestStopElevation);
        v.i32({"15", "internal calibration interval"}, a.calibrationInterval);
        v.i32({"15", "start trigger by elevation"}, a.startByElevation);
        v.i32({"15", "stop trigger by elevation"}, a.stopByElevation);
        v.choice({"15", "scan object"}, a.scanObject, scanObjects().size());
        v.f32({"15", "fixed star right ascension"}, a.rightAscension);
        v.f32({"15", "fixed star declination"}, a.declination);
        v.choice({"15", "astro-scan sampling rate"}, a.samplingRate, astroSamplingRates().size());
    }
    v.endBlock();

    // Fields 16 to 38 are always present, in this order.
    v.i32({"16", "sky tipping enabled"}, d.skyTipping);
    // Fixed-length arrays: their lengths come from constants, not from the file.
    v.i32s({"17", "calibration frequencies"}, d.calibrationChannels.data(), kCalibrationChannelCount);
    // A writer sends at most kMaxSkyTipAngles angles; a longer list is cut to that many here and
    // by the resize below.
    auto angleCount = static_cast<int32_t>(std::min<size_t>(d.skyTipAngles.size(), kMaxSkyTipAngles));
    v.count({"18", "sky-tip angle count"}, angleCount, kMaxSkyTipAngles);
    // The vector is resized before field 19 so that a reader's f32s has room for angleCount
    // floats. Example: a read count of 3 makes the list three floats long, and f32s then fills
    // them. After a refusal the size is left alone and f32s reads nothing.
    if (v.ok()) d.skyTipAngles.resize(static_cast<size_t>(angleCount));
    v.f32s({"19", "sky-tip angles"}, d.skyTipAngles.data(), angleCount);
    v.f32({"20", "sky tipping azimuth"}, d.skyTipAzimuth);
    v.f32({"21", "azimuth to north direction"}, d.northAzimuth);
    v.choice({"22", "sky-tip period"}, d.skyTipPeriod, skyTipPeriods().size());
    v.i32({"23", "period absolute"}, d.periodAbsolute);
    v.i32({"24", "first calibration at measurement start"}, d.firstCalibrationAtStart);
    v.i32({"25", "Chi^2 thresholds enabled"}, d.chiThresholdsEnabled);
    v.i32({"26", "linear correlation thresholds enabled"}, d.correlationThresholdsEnabled);
    // All kThresholdCount thresholds are stored even when both threshold switches are off.
    v.f32s({"27", "thresholds"}, d.thresholds.data(), kThresholdCount);
    v.i32({"28", "start option"}, d.startOption);
    v.choice({"29", "stop option"}, d.stopOption, 3);
    v.i32({"30", "frame trigger"}, d.frameTrigger);
    v.i32({"31", "frame trigger period"}, d.frameTriggerPeriod);
    v.f32({"32", "elevation angle limit during rain"}, d.rainElevationLimit);
    v.i32({"33", "sky-tip polarisation difference corrected"}, d.polarisationDifferenceCorrected);
    v.i32({"34", "automatic zenith correction of polarisation difference"}, d.automaticZenithCorrection);
    v.i32({"35", "LWP threshold correction"}, d.lwpThresholdCorrection);
    v.i32({"36", "level 0 data files"}, d.level0Files);
    v.i32({"37", "Tau approximation for mean radiation temperature"}, d.tauApproximation);
    v.i32({"38", "run without host"}, d.runWithoutHost);
}

} // namespace kalto::mdf_layout
