#pragma once
#include <cstdint>
#include <vector>
#include "measurement/batch_definition.h"

namespace kalto::sim {

struct ScanPosition {
    double elevation = 90;
    double azimuth = 0;
    int32_t samples = 1;
    bool frameStart = false; // the first position of a frame run
};

// The positions of a general scan in the order the radiometer visits them: the frames in
// order, each run as often as its repetitions say, a frame covering its scans from first to
// last; a scan steps the elevation from start toward stop and, at each elevation, the
// azimuth from start toward stop (a zero increment: the start angle only). Without usable
// frames the scans run in order. The whole sequence repeats until the measurement ends.
// Frames that name scans the definition does not have are skipped.
class ScanPlan {
public:
    explicit ScanPlan(const Definition& d);
    // False when no position would ever be sampled (no scans, or no samples anywhere).
    bool usable() const { return usable_; }
    ScanPosition next();

private:
    struct Run {
        int32_t scan;
        bool frameStart;
    };
    static int32_t steps(double start, double stop, double step);

    std::vector<ScanLine> scans_;
    std::vector<Run> sequence_;
    bool usable_ = false;
    size_t run_ = 0;
    int32_t elevationIndex_ = 0, azimuthIndex_ = 0;
};

} // namespace kalto::sim
