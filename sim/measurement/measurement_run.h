#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>
#include "instrument/astronomy.h"
#include "instrument/instrument_model.h"
#include "instrument/noise.h"
#include "instrument/positioner.h"
#include "measurement/batch_definition.h"
#include "measurement/measurement_records.h"
#include "measurement/scan_plan.h"
#include "measurement/sky_tip.h"

namespace kalto::sim {

// Where measured records go. A sink without room makes the run stop and wait.
class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual bool room() const = 0;
    virtual void push(MeasurementRecord record) = 0;
};

struct SkyTipTiming {
    int32_t last = 0;  // 0: none yet
    int32_t next = 0;  // 0: none planned
    uint8_t busy = 1;  // not 0: an immediate calibration cannot be requested now
};

// Where a run stands in its batch (for the measurement information it announces).
struct RunPlace {
    const Batch* batch = nullptr;
    int32_t repetition = 0;
    int32_t index = 0;
};

// One definition being measured, from its start to its end: the antenna pointing as the
// scan type says, a brightness-temperature sample every BRT integration time once the
// antenna is in position, a housekeeping sample every HKD integration time, a tracking
// block of 100 sub-samples while an object is tracked, sky-tip calibrations on schedule,
// and a new-file notice at the start and, for unlimited measurements, at every file
// boundary. Sample times are the ends of their integrations; a sample ending exactly at a
// file boundary or at the stop time still belongs to the file before it.
class MeasurementRun {
public:
    MeasurementRun(const Definition& d, RunPlace place, double start, InstrumentModel& instrument,
                   Positioner& positioner, NoiseSource& noise);

    enum class Outcome { Reached, Held, Finished };
    struct Step {
        Outcome outcome;
        double time;
    };
    // Runs up to `target`; stops early when the sink has no room, or when the run ends.
    Step advance(double target, RecordSink& sink);
    void pause(double t);
    void resume(double t);
    bool requestSkyTip(double t);
    SkyTipTiming skyTipTiming() const;
    bool skyTipRunning() const { return tipping_; }
    double bytesRecorded() const { return bytes_; }

private:
    enum Activity { kBrt, kTrk, kHkd, kTrack, kSkyTip, kFileBoundary, kStop, kActivities };
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    static constexpr double kTrackInterval = 10;

    void takeBrightness(double t, RecordSink& sink);
    void takeTrackingBlock(double t, RecordSink& sink);
    void takeHousekeeping(double t, RecordSink& sink);
    void followObject(double t);
    void skyTipStep(double t, RecordSink& sink);
    void announceFile(double t, RecordSink& sink);
    void commandPointing(double t);
    void nextScanPosition(double t);
    HorizontalPosition objectPosition(double t) const;
    double trackingBlockSeconds() const;

    const Definition& d_;
    RunPlace place_;
    double start_, stop_;
    InstrumentModel& instrument_;
    Positioner& positioner_;
    NoiseSource& noise_;
    std::array<double, kActivities> due_{};
    double now_;
    bool finished_ = false;
    std::optional<ScanPlan> plan_;
    std::optional<ScanPosition> position_;
    int32_t samplesLeft_ = 0;
    bool tracking_ = false;
    bool tipping_ = false;
    std::vector<float> tipAngles_;
    std::vector<SkyTipPoint> tipPoints_;
    double lastTip_ = 0;
    double bytes_ = 0;
};

} // namespace kalto::sim
