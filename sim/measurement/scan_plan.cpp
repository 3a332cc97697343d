/*
 * Expands a general-scan definition into a repeating list of scan runs and hands out positions one
 * at a time. next steps the azimuth of the current run fastest, then the elevation, then moves to
 * the next run, and wraps back to the first run after the last.
 */
#include "measurement/scan_plan.h"
#include <algorithm>
#include <cmath>

namespace kalto::sim {

namespace {
constexpr int32_t kMaxSteps = 100000;
}

// Gives the number of positions along one axis as floor(|stop - start| / |step|) + 1, capped at
// kMaxSteps, so 30 to 60 by 10 gives 4; the 1e-6 keeps a quotient such as 2.9999999 from losing a
// position.
int32_t ScanPlan::steps(double start, double stop, double step) {
    if (step == 0 || start == stop) return 1;
    return static_cast<int32_t>(std::min<double>(kMaxSteps, std::floor(std::fabs(stop - start) / std::fabs(step) + 1e-6) + 1));
}

ScanPlan::ScanPlan(const Definition& d) : scans_(d.scans) {
    const auto count = static_cast<int32_t>(scans_.size());
    for (const auto& f : d.frames) {
        // Reversed frame bounds are swapped, and a frame with no repetitions adds nothing.
        const int32_t first = std::min(f.firstScan, f.lastScan), last = std::max(f.firstScan, f.lastScan);
        if (first < 0 || last >= count) continue;
        for (int32_t r = 0; r < f.repetitions; ++r)
            for (int32_t s = first; s <= last; ++s) sequence_.push_back({s, s == first});
    }
    if (sequence_.empty())
        for (int32_t s = 0; s < count; ++s) sequence_.push_back({s, s == 0});
    for (const auto& run : sequence_)
        if (scans_[run.scan].samplesPerPosition > 0) usable_ = true;
}

// Callers check usable() first, since with no sampled scan in the sequence this loop never
// returns.
ScanPosition ScanPlan::next() {
    for (;;) {
        const Run& run = sequence_[run_];
        const ScanLine& s = scans_[run.scan];
        if (s.samplesPerPosition <= 0) { // a scan without samples is passed over whole
            elevationIndex_ = azimuthIndex_ = 0;
            run_ = (run_ + 1) % sequence_.size();
            continue;
        }
        const int32_t elevations = steps(s.elevationStart, s.elevationStop, s.elevationStep);
        const int32_t azimuths = steps(s.azimuthStart, s.azimuthStop, s.azimuthStep);
        // The step sign comes from the direction of travel, so 60 to 30 by either 10 or -10 visits
        // 60, 50, 40 and 30.
        const double elStep = s.elevationStop >= s.elevationStart ? std::fabs(s.elevationStep) : -std::fabs(s.elevationStep);
        const double azStep = s.azimuthStop >= s.azimuthStart ? std::fabs(s.azimuthStep) : -std::fabs(s.azimuthStep);
        ScanPosition p;
        p.elevation = s.elevationStart + elevationIndex_ * elStep;
        p.azimuth = s.azimuthStart + azimuthIndex_ * azStep;
        p.samples = s.samplesPerPosition;
        p.frameStart = run.frameStart && elevationIndex_ == 0 && azimuthIndex_ == 0;
        if (++azimuthIndex_ >= azimuths) {
            azimuthIndex_ = 0;
            if (++elevationIndex_ >= elevations) {
                elevationIndex_ = 0;
                run_ = (run_ + 1) % sequence_.size();
            }
        }
        return p;
    }
}

} // namespace kalto::sim
