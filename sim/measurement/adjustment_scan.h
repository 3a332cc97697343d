#pragma once
#include <cstdint>
#include <deque>
#include <vector>
#include "instrument/instrument_model.h"
#include "instrument/positioner.h"

namespace kalto::sim {

// One measured point of a scan across the sun. The host compares the sun's angle at the
// strongest point with where the mount believed to look.
struct AdjustmentPoint {
    int32_t index = 0;
    float angle = 0;           // the sun's real azimuth (or elevation) when the point was taken
    std::vector<float> values; // 2n brightness temperatures
};

// The sun scan that finds how far the positioner's azimuth or elevation scale is off:
// the mount steps across where the sun stood at the start (from half a span before it, at
// the host's step for the span) while following the sun in the other angle, integrating
// one second per point; the beam looks where InstrumentModel::beam says, so the scan finds
// the configured misalignment.
class AdjustmentScan {
public:
    AdjustmentScan(InstrumentModel& instrument, Positioner& positioner, NoiseSource& noise)
        : instrument_(instrument), positioner_(positioner), noise_(noise) {}

    void start(bool elevationScan, int32_t points, float span, double t);
    void terminate();
    void advanceTo(double t);
    // The radiometer stays in adjustment mode until every point has been fetched.
    bool active() const { return running_ || !pending_.empty(); }
    bool takePoint(AdjustmentPoint& out);

private:
    void commandPoint(double t);
    HorizontalPosition sun(double t) const;

    InstrumentModel& instrument_;
    Positioner& positioner_;
    NoiseSource& noise_;
    bool running_ = false;
    bool elevationScan_ = false;
    int32_t points_ = 0;
    int32_t next_ = 0;
    double first_ = 0, step_ = 0;
    double pointTime_ = 0;
    std::deque<AdjustmentPoint> pending_;
};

constexpr int32_t kMaxAdjustmentPoints = 200;

} // namespace kalto::sim
