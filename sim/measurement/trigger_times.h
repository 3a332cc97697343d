#pragma once
#include "measurement/batch_definition.h"

namespace kalto::sim {

// When a definition begins, seen at time `now`: at once, or for a triggered start at its
// start time - on the next day with that time of day when the date is ignored, in the next
// hour with that minute and second when the hour is ignored, at the next multiple of the
// raster period (from 0:00 UTC) not before the start time when the raster trigger is on. A
// start time already past starts the definition at once.
double startTimeFor(const Definition& d, double now);

// When a limited definition that began at `start` ends: after its duration, or at its stop
// time (next occurrence of that time of day, or of that minute and second, when the date or
// the hour is ignored). Unlimited definitions never end by themselves (infinity).
double stopTimeFor(const Definition& d, double start);

} // namespace kalto::sim
