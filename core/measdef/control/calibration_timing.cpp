/*
 * Turns the GET_SKD_TIMING values into window texts; a zero stamp shows as dashes, and any nonzero
 * busy byte disables the execute action.
 */
#include "measdef/control/calibration_timing.h"

#include "measdef/control/measurement_info_texts.h"

namespace kalto {

std::string calibrationTimeText(int32_t stamp) {
    return stamp == 0 ? "--:--:--, --.--.----" : measurementTimeText(stamp);
}

CalibrationTimingView calibrationTimingView(int32_t lastCalibration, int32_t nextCalibration, uint8_t busy) {
    return {calibrationTimeText(lastCalibration), calibrationTimeText(nextCalibration), busy == 0};
}

} // namespace kalto
