#pragma once
#include <cstdint>
#include <string>

#include "datafiles/live/sample_ring.h"
#include "datafiles/live/time_window.h"

namespace kalto {

// Polarisation difference of receiver i: second polarisation (v or rcp) minus the first
// (h or lcp), taken from channels 2i + 1 and 2i of a brightness temperature ring.
inline float polDiff(const SampleRing& ring, int receiver, int64_t index) {
    return ring.valueAt(2 * receiver + 1, index) - ring.valueAt(2 * receiver, index);
}

struct PolDiffAxis {
    float bottom = -3.0f;
    float top = 3.0f;
    float span = 6.0f;
    bool operator==(const PolDiffAxis&) const = default;
};
constexpr float kPolDiffMargin = 3.0f;

// The vertical axis of a polarisation difference chart. The brightness temperature
// chart sets the rebuild mark whenever it draws itself as a whole; the next sample then
// fits the axis to everything inside the shared time window.
class PolDiffMonitor {
public:
    void reset() { axis_ = PolDiffAxis{}; rebuild_ = false; }
    void markRebuild() { rebuild_ = true; }
    bool rebuildMarked() const { return rebuild_; }

    // After the samples from logical index firstNew to the newest were stored in `ring`
    // (one BRT sample, or the sub-samples of one TRK block). firstOfFile: these are the
    // first samples of the file. True when the whole chart must be drawn again.
    bool noteSamples(const SampleRing& ring, int receivers, int64_t firstNew, const TimeWindow& window,
                     bool firstOfFile);

    PolDiffAxis axis() const { return axis_; }

private:
    void fitTo(float lo, float hi);

    PolDiffAxis axis_;
    bool rebuild_ = false;
};

// Panel texts of the newest sample.
std::string polDiffValueText(float kelvin); // "%4.1f K"
std::string polDiffTickLabel(float kelvin); // "%4.1f"
constexpr const char* kPolDiffAxisTitle = "PD [K]";

} // namespace kalto
