#pragma once

namespace kalto {

// Targets of the relative moves. Elevation: current ± step, held within -90 ... 90.
// Azimuth: current ± step; a target below 0 or from 360 on becomes 0, because the mount
// must not be sent the long way round through its cable stop.
float relativeElevationTarget(float current, float step, bool up);
float relativeAzimuthTarget(float current, float step, bool clockwise);

} // namespace kalto
