/*
 * Steps the mount across the sun in elevation or azimuth and records one brightness sample at each
 * point. start commands the first point, and commandPoint sends the mount to the next angle and
 * sets the sample time one second after arrival. advanceTo catches up on every point due by a
 * given time and queues the results, which takePoint hands out first in, first out.
 */
#include "measurement/adjustment_scan.h"
#include <algorithm>
#include "positioner/astronomy/sun_scan.h"

namespace kalto::sim {

void AdjustmentScan::start(bool elevationScan, int32_t points, float span, double t) {
    advanceTo(t);
    // A request is ignored when there is no mount, fewer than 2 or more than kMaxAdjustmentPoints
    // points, or a span outside (0, 90]. !(span > 0) also rejects NaN.
    if (!positioner_.present() || points < 2 || points > kMaxAdjustmentPoints || !(span > 0) || span > 90) return;
    pending_.clear();
    const auto now = sun(t);
    elevationScan_ = elevationScan;
    points_ = points;
    // The host expects the points at its own step for the span, whatever their number.
    step_ = astro::scanGeometry(span).step;
    // The first point lies half the span before the sun's current position, e.g. a span of 4 with
    // the sun at elevation 30 starts at 28.
    first_ = (elevationScan ? now.elevation : now.azimuth) - span / 2.0;
    next_ = 0;
    running_ = true;
    // Bringing the mount up to t before the goto makes arrivalTime count from now.
    positioner_.advanceTo(t);
    commandPoint(t);
}

void AdjustmentScan::terminate() {
    running_ = false;
    pending_.clear();
}

HorizontalPosition AdjustmentScan::sun(double t) const { return skyPosition(SkyObject::Sun, t, instrument_.site()); }

void AdjustmentScan::commandPoint(double t) {
    const double angle = first_ + next_ * step_;
    const auto now = sun(t);
    // The other axis follows the sun as it stands at the time of the command.
    if (elevationScan_) positioner_.gotoAngles(angle, now.azimuth);
    else positioner_.gotoAngles(now.elevation, wrapDegrees(angle));
    pointTime_ = positioner_.arrivalTime() + 1.0;
}

void AdjustmentScan::advanceTo(double t) {
    // Each pass samples one due point and commands the next from that point's time, so a long gap
    // is caught up point by point.
    while (running_ && pointTime_ <= t) {
        positioner_.advanceTo(pointTime_);
        const auto p = instrument_.beam(positioner_.elevation(), positioner_.azimuth(), pointTime_);
        AdjustmentPoint point;
        point.index = next_;
        const auto real = sun(pointTime_);
        // The recorded angle is the sun's position at the sample time, not the mount angle that
        // was commanded.
        point.angle = static_cast<float>(elevationScan_ ? real.elevation : real.azimuth);
        point.values = instrument_.brightnessSample(p, pointTime_, 1.0, noise_);
        pending_.push_back(std::move(point));
        // After the last point the scan stops without commanding another move.
        if (++next_ >= points_) {
            running_ = false;
            break;
        }
        commandPoint(pointTime_);
    }
}

bool AdjustmentScan::takePoint(AdjustmentPoint& out) {
    if (pending_.empty()) return false;
    out = std::move(pending_.front());
    pending_.pop_front();
    return true;
}

} // namespace kalto::sim
