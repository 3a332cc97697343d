/*
 * Reads a batch transfer field by field through a RequestReader. DefinitionReader wraps each read
 * in the check its field needs: a flag must be 0 or 1, a choice, range or count must lie within
 * its bounds, a listed value must be one of the set, and a float must be finite. Reading goes on
 * after a rejection, but reject records a message only while the reader has not yet failed. Fields
 * that decide the layout are followed by a failed() check, so a bad value never drives later
 * reads. parseBatch fills a local Batch and moves it into out only when the status is Complete.
 */
#include "measurement/batch_parser.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kalto::sim {

namespace {

// Field readers that check what the radiometer relies on while reading on.
class DefinitionReader {
public:
    explicit DefinitionReader(RequestReader& in) : in_(in) {}

    // Takes any value. The checked readers below build on it.
    int32_t integer() {
        int32_t v = 0;
        in_.i32(v);
        return v;
    }
    // A value other than 0 or 1 is rejected, and the returned result is then false.
    bool flag(const char* what) {
        const int32_t v = integer();
        if (v != 0 && v != 1) reject(what, v);
        return v == 1;
    }
    int32_t choice(const char* what, int32_t high) { return within(what, 0, high); }
    int32_t within(const char* what, int32_t low, int32_t high) {
        const int32_t v = integer();
        if (v < low || v > high) reject(what, v);
        return v;
    }
    int32_t oneOf(const char* what, std::initializer_list<int32_t> allowed) {
        const int32_t v = integer();
        if (std::find(allowed.begin(), allowed.end(), v) == allowed.end()) reject(what, v);
        return v;
    }
    // Rejects only a value that was read and is infinite or NaN. The value is returned in either
    // case.
    float number(const char* what) {
        float v = 0;
        if (in_.f32(v) && !std::isfinite(v)) in_.reject(std::string(what) + " is not a finite number");
        return v;
    }
    std::string text() {
        std::string s;
        in_.text(s, kMaxNameLength);
        return s;
    }
    // The range check and its message are left to RequestReader::count with the given name.
    int32_t count(const char* what, int32_t high) {
        int32_t v = 0;
        in_.count(v, 0, high, what);
        return v;
    }
    bool failed() const { return in_.failed(); }
    void reject(const char* what, int32_t v) {
        if (!in_.failed()) in_.reject(std::string(what) + " " + std::to_string(v) + " not accepted");
    }

private:
    RequestReader& in_;
};

// These are the allowed BRT and HKD integration times. kNewFileSeconds lists 1 to 6 hours and 12
// hours, in seconds.
constexpr std::initializer_list<int32_t> kIntegrationSeconds = {1, 2, 5, 10, 15, 20, 30, 60};
constexpr std::initializer_list<int32_t> kNewFileSeconds = {3600, 7200, 10800, 14400, 18000, 21600, 43200};

// Fields arrive column by column, so each loop fills one member across all scans. With 2 scans the
// order is start 1, start 2, stop 1, stop 2, and so on. First and last scan numbers of frames are
// taken unchecked.
void readGeneralScan(DefinitionReader& r, Definition& d) {
    const int32_t scans = r.count("scan count", kMaxScans);
    // Returns before resizing, so a rejected count never sizes the vectors.
    if (r.failed()) return;
    d.scans.resize(scans);
    for (auto& s : d.scans) s.elevationStart = r.number("elevation start");
    for (auto& s : d.scans) s.elevationStop = r.number("elevation stop");
    for (auto& s : d.scans) s.elevationStep = r.number("elevation increment");
    for (auto& s : d.scans) s.azimuthStart = r.number("azimuth start");
    for (auto& s : d.scans) s.azimuthStop = r.number("azimuth stop");
    for (auto& s : d.scans) s.azimuthStep = r.number("azimuth increment");
    for (auto& s : d.scans) s.samplesPerPosition = r.within("samples per position", 0, 100000);
    const int32_t frames = r.count("frame count", kMaxFrames);
    if (r.failed()) return;
    d.frames.resize(frames);
    for (auto& f : d.frames) f.firstScan = r.integer();
    for (auto& f : d.frames) f.lastScan = r.integer();
    for (auto& f : d.frames) f.repetitions = r.within("frame repetitions", 0, 100000);
}

void readAstroTracking(DefinitionReader& r, Definition& d) {
    auto& a = d.astro;
    a.startElevation = r.number("tracking start elevation");
    a.stopElevation = r.number("tracking stop elevation");
    a.internalCalibrationSeconds = r.within("internal calibration interval", 0, 86400);
    // The triggers are not checked as flags: any value other than 0 counts as set.
    a.startTrigger = r.integer() != 0;
    a.stopTrigger = r.integer() != 0;
    // The object is a choice from 0 to 9.
    a.object = r.choice("scan object", 9);
    a.rightAscension = r.number("right ascension");
    a.declination = r.number("declination");
    a.samplingRate = r.choice("astro-scan sampling rate", 2);
}

void readSkyTipping(DefinitionReader& r, Definition& d) {
    auto& s = d.skyTip;
    // One switch per receiver slot is read, in order, whether or not the configuration has that
    // many receivers.
    for (auto& rec : s.receivers) rec = r.integer() != 0;
    const int32_t angles = r.count("sky-tip angle count", kMaxSkyTipAngles);
    if (r.failed()) return;
    s.angles.resize(angles);
    for (auto& a : s.angles) a = r.number("sky-tip angle");
    s.azimuth = r.number("sky tipping azimuth");
    s.northAzimuth = r.number("azimuth to north");
    s.period = r.choice("sky-tip period", 7);
    s.periodAbsolute = r.integer() != 0;
    s.firstAtStart = r.integer() != 0;
    s.chiSquareThresholds = r.integer() != 0;
    s.correlationThresholds = r.integer() != 0;
    for (auto& t : s.thresholds) t = r.number("threshold");
}

// Some fields are present only when an earlier field says so. The integration times depend on BRT
// and HKD, and the start time on triggered start. The termination mode chooses between stop mode
// with duration and new-file interval with convention. Fields that are not read keep the
// Definition defaults.
void readDefinition(DefinitionReader& r, Definition& d) {
    d.brt = r.integer() != 0;
    d.hkd = r.integer() != 0;
    d.baseName = r.text();
    if (d.brt) d.brtSeconds = r.oneOf("BRT integration time", kIntegrationSeconds);
    if (d.hkd) d.hkdSeconds = r.oneOf("HKD integration time", kIntegrationSeconds);
    d.startMode = r.choice("start mode", 1);
    if (d.startMode == 1) d.startTime = r.integer();
    d.smoothing = r.integer() != 0;
    d.termination = r.choice("termination mode", 1);
    // Termination, scan type and the sky-tipping flag select the fields that follow. Reading stops
    // on failure before the code branches on them.
    if (r.failed()) return;
    if (d.termination == 0) {
        d.stopMode = r.choice("stop mode", 1);
        d.durationOrStop = r.integer();
        // A duration must be at least 1 second. A stop time is taken as given.
        if (d.stopMode == 0 && d.durationOrStop < 1) r.reject("duration", d.durationOrStop);
    } else {
        d.newFileSeconds = r.oneOf("new file every", kNewFileSeconds);
        d.filenameConvention = r.choice("filename convention", 13);
    }
    d.fileBackup = r.integer() != 0;
    d.scanType = r.choice("scan type", 2);
    if (r.failed()) return;
    if (d.scanType == kConstantAngles) {
        d.constantElevation = r.number("constant elevation");
        d.constantAzimuth = r.number("constant azimuth");
    } else if (d.scanType == kGeneralScan) {
        readGeneralScan(r, d);
    } else {
        readAstroTracking(r, d);
    }
    d.skyTippingEnabled = r.flag("sky tipping enabled");
    if (r.failed()) return;
    if (d.skyTippingEnabled) readSkyTipping(r, d);
    d.startOption = r.within("start option", 0, 86400);
    d.stopOption = r.choice("stop option", 2);
    d.frameTrigger = r.integer() != 0;
    d.frameTriggerPeriod = r.integer();
    // The period is checked only when the frame trigger is on.
    if (d.frameTrigger && d.frameTriggerPeriod < 1) r.reject("frame trigger period", d.frameTriggerPeriod);
    d.rainElevationLimit = r.number("elevation limit during rain");
    for (auto& f : d.processingFlags) f = r.integer() != 0;
    d.runWithoutHost = r.integer() != 0;
    d.pointingCorrection = r.flag("pointing model flag");
    // The five pointing terms are present only when the flag is 1.
    if (d.pointingCorrection)
        for (auto& term : d.pointingTerms) term = r.integer();
}
}

ParseStatus parseBatch(RequestReader& in, Batch& out) {
    DefinitionReader r(in);
    Batch batch;
    batch.repetitions = r.within("batch repetition factor", 1, 100000);
    const int32_t valid = r.within("number of definitions", 1, kMaxDefinitions);
    // A bad repetition factor or definition count ends the parse before anything is resized.
    if (in.failed()) return in.status();
    batch.definitions.resize(valid);
    // All V file names come before the first definition.
    for (auto& d : batch.definitions) d.fileName = r.text();
    for (auto& d : batch.definitions) {
        // Once a definition fails, no further ones are read, and the reader's status decides the
        // result.
        if (in.failed()) break;
        readDefinition(r, d);
    }
    const ParseStatus status = in.status();
    if (status == ParseStatus::Complete) out = std::move(batch);
    return status;
}

} // namespace kalto::sim
