/*
 * Keeps the vertical axis of a polarisation difference chart around the differences of all
 * receivers, with kPolDiffMargin kelvin of headroom on each side. A file's first samples fit the
 * axis to themselves and a marked rebuild fits it to the whole window; otherwise the axis only
 * grows when new differences leave it. noteSamples reports whether the chart must be drawn whole.
 */
#include "datafiles/live/pol_diff_monitor.h"

#include <algorithm>

#include "common/cformat.h"

namespace kalto {

namespace {

struct Extremes {
    // Start values that the first difference always replaces; noteSamples passes at least one
    // sample and one receiver.
    float lo = 10000.0f;
    float hi = -10000.0f;
};

Extremes extremesOver(const SampleRing& ring, int receivers, int64_t first, int64_t last) {
    Extremes e;
    for (int64_t i = first; i <= last; ++i)
        for (int r = 0; r < receivers; ++r) {
            const float pd = polDiff(ring, r, i);
            e.lo = std::min(e.lo, pd);
            e.hi = std::max(e.hi, pd);
        }
    return e;
}

} // namespace

void PolDiffMonitor::fitTo(float lo, float hi) {
    axis_.bottom = lo - kPolDiffMargin;
    axis_.top = hi + kPolDiffMargin;
    axis_.span = axis_.top - axis_.bottom;
}

bool PolDiffMonitor::noteSamples(const SampleRing& ring, int receivers, int64_t firstNew, const TimeWindow& window,
                                 bool firstOfFile) {
    const int64_t newest = ring.size() - 1;
    if (newest < 0 || receivers <= 0) return false;
    // Keeps firstNew inside the ring, so a value from a caller past either end still covers at
    // least the newest sample.
    firstNew = std::clamp<int64_t>(firstNew, 0, newest);
    if (firstOfFile) {
        rebuild_ = false;
        const Extremes e = extremesOver(ring, receivers, firstNew, newest);
        fitTo(e.lo, e.hi);
        return true;
    }
    if (rebuild_) {
        rebuild_ = false;
        // Bounded by newest so that a window starting after the last sample still fits that
        // sample.
        const int64_t oldest = std::min(ring.firstAtOrAfter(static_cast<double>(window.start)), newest);
        const Extremes e = extremesOver(ring, receivers, oldest, newest);
        fitTo(e.lo, e.hi);
        return true;
    }
    const Extremes e = extremesOver(ring, receivers, firstNew, newest);
    // Both ends are checked: a sample may leave the axis on both sides at once.
    bool changed = false;
    // Example: with top 3 and a new highest difference of 4.2, top becomes 7.2.
    if (e.hi > axis_.top) {
        axis_.top = e.hi + kPolDiffMargin;
        changed = true;
    }
    if (e.lo < axis_.bottom) {
        axis_.bottom = e.lo - kPolDiffMargin;
        changed = true;
    }
    // The axis never narrows here; only a file start or a rebuild fits it tighter.
    if (changed) axis_.span = axis_.top - axis_.bottom;
    return changed;
}

std::string polDiffValueText(float kelvin) { return cformat("%4.1f K", kelvin); }
std::string polDiffTickLabel(float kelvin) { return cformat("%4.1f", kelvin); }

} // namespace kalto
