#pragma once
#include <array>
#include <cstdint>

namespace kalto::sim {

// Driver parameters in the order the protocol carries them.
enum DriverParameter { kAzSlow, kElSlowUp, kElSlowDown, kAzFast, kElFastUp, kElFastDown };

// The elevation/azimuth mount. Angles move toward their targets at the speeds that the
// driver parameters set (parameter / 20 degrees per second), manual moves run until a
// stop or the end of travel, and the controller's zero offsets and the azimuth offset
// turn mechanical angles into the angles it reports. Without a mount nothing moves and
// the instrument looks at the zenith.
class Positioner {
public:
    explicit Positioner(bool present, double t = 0);

    bool present() const { return present_; }
    // Moves everything to time t (never backwards).
    void advanceTo(double t);

    // Reported angles, degrees.
    double elevation() const;
    double azimuth() const;

    void gotoElevation(double elevation);
    void gotoAzimuth(double azimuth);
    void gotoAngles(double elevation, double azimuth) { gotoElevation(elevation), gotoAzimuth(azimuth); }
    // Time at which a goto started now will have arrived.
    double arrivalTime() const;

    void moveElevation(int direction, bool fast); // +1 up, -1 down
    void moveAzimuth(int direction, bool fast);   // +1 clockwise
    void stopElevation();
    void stopAzimuth();
    void emergencyStop();
    void startRandomMove(uint64_t seed);
    void stopRandomMove();
    bool randomMoving() const { return random_; }

    void zeroElevationHere();
    void zeroAzimuthHere();
    void setAzimuthOffset(float degrees) { azimuthOffset_ = degrees; }
    float azimuthOffset() const { return azimuthOffset_; }

    const std::array<int32_t, 6>& driverParameters() const { return parameters_; }
    void setDriverParameters(const std::array<int32_t, 6>& p) { parameters_ = p; }

private:
    struct Axis {
        double angle = 0;   // mechanical
        double target = 0;  // mechanical
        double rate = 0;    // manual move, degrees per second (0: follow the target)
    };
    double speed(int parameter) const;
    double elevationGotoSpeed(double from, double to) const;
    void moveAxes(double dt);
    void pickRandomTarget();

    bool present_;
    double now_;
    Axis el_, az_;
    double elevationZero_ = 0, azimuthZero_ = 0;
    float azimuthOffset_ = 0;
    bool random_ = false;
    uint64_t randomSeed_ = 0;
    uint64_t randomCount_ = 0;
    std::array<int32_t, 6> parameters_{80, 70, 70, 200, 180, 180};
};

double wrapDegrees(double angle); // into [0, 360)

} // namespace kalto::sim
