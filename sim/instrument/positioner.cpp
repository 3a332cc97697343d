/*
 * Moves a two-axis positioner through simulated time. Each axis has an angle, a target and a
 * manual rate: a non-zero rate is a manual move, otherwise the axis slews to its target. Commands
 * only set targets or rates, and advanceTo must be called with the current time to move anything;
 * random moves chain targets inside it. Reported angles are raw angles minus the zero points, with
 * an extra azimuth offset.
 */
#include "instrument/positioner.h"
#include <algorithm>
#include <cmath>
#include "instrument/noise.h"

namespace kalto::sim {

namespace {
constexpr double kAzimuthTravelEnd = 359.99;
}

// Maps any angle into [0, 360), so -30 gives 330; the last check catches a tiny negative remainder
// that rounds to 360 when 360 is added.
double wrapDegrees(double angle) {
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

Positioner::Positioner(bool present, double t) : present_(present), now_(t) {
    el_.angle = el_.target = 90; // parked at the zenith
    az_.angle = az_.target = 0;
}

// Parameters count twentieths of a degree per second, at least one: 60 gives 3 degrees per second.
double Positioner::speed(int parameter) const { return std::max(1, parameters_[parameter]) / 20.0; }

double Positioner::elevationGotoSpeed(double from, double to) const {
    return speed(to >= from ? kElFastUp : kElFastDown);
}

double Positioner::elevation() const { return el_.angle - elevationZero_; }

double Positioner::azimuth() const { return wrapDegrees(az_.angle - azimuthZero_ + azimuthOffset_); }

void Positioner::gotoElevation(double elevation) {
    if (!present_) return;
    el_.rate = 0;
    // The target is a raw angle clamped to the plus or minus 90 degree travel; a zero rate cancels
    // any manual move.
    el_.target = std::clamp(elevation + elevationZero_, -90.0, 90.0);
}

void Positioner::gotoAzimuth(double azimuth) {
    if (!present_) return;
    az_.rate = 0;
    // Inverse of azimuth(): converts a reported azimuth back to a raw angle.
    az_.target = wrapDegrees(azimuth + azimuthZero_ - azimuthOffset_);
}

double Positioner::arrivalTime() const {
    if (!present_) return now_;
    double t = 0;
    // An axis in a manual move adds nothing; only axes slewing to a target set the arrival.
    if (el_.rate == 0) t = std::max(t, std::fabs(el_.target - el_.angle) / elevationGotoSpeed(el_.angle, el_.target));
    if (az_.rate == 0) t = std::max(t, std::fabs(az_.target - az_.angle) / speed(kAzFast));
    return now_ + t;
}

void Positioner::moveElevation(int direction, bool fast) {
    if (!present_) return;
    const int p = direction > 0 ? (fast ? kElFastUp : kElSlowUp) : (fast ? kElFastDown : kElSlowDown);
    el_.rate = (direction > 0 ? 1 : -1) * speed(p);
}

void Positioner::moveAzimuth(int direction, bool fast) {
    if (!present_) return;
    az_.rate = (direction > 0 ? 1 : -1) * speed(fast ? kAzFast : kAzSlow);
}

void Positioner::stopElevation() {
    el_.rate = 0;
    // With the target at the current angle, the goto branch of moveAxes holds the axis still.
    el_.target = el_.angle;
}

void Positioner::stopAzimuth() {
    az_.rate = 0;
    az_.target = az_.angle;
}

void Positioner::emergencyStop() {
    random_ = false;
    stopElevation();
    stopAzimuth();
}

void Positioner::startRandomMove(uint64_t seed) {
    if (!present_) return;
    random_ = true;
    randomSeed_ = seed;
    pickRandomTarget();
}

void Positioner::stopRandomMove() {
    random_ = false;
    stopElevation();
    stopAzimuth();
}

void Positioner::zeroElevationHere() { elevationZero_ = el_.angle; }

void Positioner::zeroAzimuthHere() { azimuthZero_ = az_.angle; }

void Positioner::pickRandomTarget() {
    ++randomCount_;
    el_.rate = az_.rate = 0;
    // Elevation from 5 to 90 and azimuth from 0 to 359.9; the counter gives each target a new,
    // reproducible draw from the seed.
    el_.target = 5 + 85 * hashUniform(randomSeed_, 501, static_cast<int64_t>(randomCount_));
    az_.target = 359.9 * hashUniform(randomSeed_, 502, static_cast<int64_t>(randomCount_));
}

void Positioner::moveAxes(double dt) {
    if (el_.rate != 0) {
        el_.angle = std::clamp(el_.angle + el_.rate * dt, -90.0, 90.0);
        // Reaching a travel end ends the manual move; the target follows the angle so that the
        // axis holds once the rate is zero.
        if (el_.angle == 90.0 || el_.angle == -90.0) el_.rate = 0; // end of travel
        el_.target = el_.angle;
    } else {
        const double step = elevationGotoSpeed(el_.angle, el_.target) * dt;
        const double d = el_.target - el_.angle;
        el_.angle = std::fabs(d) <= step ? el_.target : el_.angle + (d > 0 ? step : -step);
    }
    if (az_.rate != 0) {
        // The azimuth cable allows one turn: a manual move stops at either end.
        az_.angle = std::clamp(az_.angle + az_.rate * dt, 0.0, kAzimuthTravelEnd);
        if (az_.angle == 0.0 || az_.angle == kAzimuthTravelEnd) az_.rate = 0;
        az_.target = az_.angle;
    } else {
        // Slewing works on the raw angle without wrapping, so 350 to 10 goes the long way down,
        // never past the cable ends.
        const double step = speed(kAzFast) * dt;
        const double d = az_.target - az_.angle;
        az_.angle = std::fabs(d) <= step ? az_.target : az_.angle + (d > 0 ? step : -step);
    }
}

void Positioner::advanceTo(double t) {
    // Time never runs backwards: an earlier or equal t is ignored.
    if (t <= now_) return;
    if (!present_) {
        now_ = t;
        return;
    }
    // A random move picks a new target each time it arrives; step from arrival to arrival.
    while (random_) {
        const double arrival = arrivalTime();
        if (arrival > t) break;
        // Steps to each arrival before picking the next target, so a long jump in time walks
        // through every intermediate target.
        moveAxes(arrival - now_);
        now_ = arrival;
        pickRandomTarget();
    }
    moveAxes(t - now_);
    now_ = t;
}

} // namespace kalto::sim
