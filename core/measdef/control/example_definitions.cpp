#include "measdef/control/example_definitions.h"

#include "common/cp1252.h"
#include "fileio/files.h"
#include "measdef/batch_list.h"
#include "measdef/file_bytes.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_file.h"

namespace kalto {

namespace {

constexpr const char* kRoutine = "DefMeas.cpp --> TMeasDef::store_Batch";

MeasurementDefinition named(const char* base) {
    MeasurementDefinition d;
    d.baseFilename = base;
    d.filenameAsEntered = std::string(base) + ".MDF";
    return d;
}

// Zenith, unlimited, a new file every hour.
MeasurementDefinition zenith() {
    MeasurementDefinition d = named("ZENITH");
    d.constantElevation = 90.0f;
    d.constantAzimuth = 0.0f;
    d.terminationMode = 1;
    d.newFileEvery = 0;
    return d;
}

// An elevation scan from the zenith down to 20 degrees, two hours.
MeasurementDefinition elevationScan() {
    MeasurementDefinition d = named("ELSCAN");
    d.scanType = kGeneralScan;
    d.scans.scanCount = 1;
    d.scans.setScan(0, ScanValues{90.0f, 20.0f, 10.0f, 0.0f, 0.0f, 0.0f, 2});
    d.scans.frameCount = 1;
    d.scans.setFrame(0, FrameValues{0, 0, 10});
    d.brtIntegration = 1; // 2 s
    d.terminationMode = 0;
    d.stopMode = 0;
    d.durationOrStopTime = 7200;
    return d;
}

// The sun, tracked while it stands above 10 degrees, for six hours.
MeasurementDefinition sunTracking() {
    MeasurementDefinition d = named("SUN");
    d.scanType = kAstroTracking;
    d.astro.scanObject = 0;
    d.astro.samplingRate = 2;
    d.terminationMode = 0;
    d.stopMode = 0;
    d.durationOrStopTime = 6 * 3600;
    return d;
}

// Constant angles with a sky-tip calibration every 10 minutes, the first at the start.
MeasurementDefinition skyTipping() {
    MeasurementDefinition d = named("SKYTIP");
    d.constantElevation = 30.0f;
    d.constantAzimuth = 180.0f;
    d.skyTipping = 1;
    d.skyTipPeriod = 0;
    d.firstCalibrationAtStart = 1;
    d.terminationMode = 0;
    d.stopMode = 0;
    d.durationOrStopTime = 3600;
    return d;
}

} // namespace

std::vector<ExampleDefinition> exampleDefinitions() {
    return {{"ZENITH.MDF", zenith()}, {"ELSCAN.MDF", elevationScan()}, {"SUN.MDF", sunTracking()},
            {"SKYTIP.MDF", skyTipping()}};
}

std::vector<std::string> writeExampleDefinitions(Files& files, const std::string& directory) {
    std::vector<std::string> written;
    std::vector<MbfEntry> entries;
    // The batch runs the limited examples, so that it ends by itself.
    for (const ExampleDefinition& e : exampleDefinitions()) {
        const std::string path = joinPath(directory, e.fileName);
        if (e.definition.limited()) entries.push_back({utf8ToCp1252(path), utf8ToCp1252(path)});
        if (files.File_Exists(kStoreMdfRoutine, path)) continue;
        if (writeMdfFile(files, path, e.definition)) written.push_back(path);
    }
    const std::string batch = joinPath(directory, kExampleBatchName);
    if (!files.File_Exists(kRoutine, batch) && writeFileBytes(files, kRoutine, batch, encodeMbf(entries, 1)))
        written.push_back(batch);
    return written;
}

} // namespace kalto
