/*
 * Computes relative-move targets by adding or subtracting the step in double, then passing the
 * result through the same limits as the absolute step fields.
 */
#include "positioner/relative_move.h"
#include "positioner/angle_fields.h"

namespace kalto {

float relativeElevationTarget(float current, float step, bool up) {
    const double target = up ? double(current) + step : double(current) - step;
    return static_cast<float>(limitAngle(AngleField::MAStepElev, target));
}

float relativeAzimuthTarget(float current, float step, bool clockwise) {
    const double target = clockwise ? double(current) + step : double(current) - step;
    return static_cast<float>(limitAngle(AngleField::MAStepAzi, target));
}

} // namespace kalto
