/*
 * Flags a pause when a step in time is more than kPauseFactor times the step before it.
 */
#include "datafiles/live/recording_gap.h"

namespace kalto {

bool isPause(double beforePrevious, double previous, double next) {
    const double usual = previous - beforePrevious;
    // A zero or falling previous step never counts as a pause.
    return usual > 0.0 && next - previous > kPauseFactor * usual;
}

} // namespace kalto
