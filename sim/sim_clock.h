#pragma once
#include <algorithm>
#include <cstdint>

namespace kalto::sim {

// The simulated radiometer's clock: seconds since 2001-01-01 00:00:00 UTC as a double.
// It runs `speed` times faster than the real clock. The world may stop it short of where
// the real clock would take it (a measurement waiting for its host to fetch the data);
// the real time lost that way is not made up later.
class SimClock {
public:
    SimClock(double startSeconds, double speed) : now_(startSeconds), speed_(std::max(speed, 1e-6)) {}

    double now() const { return now_; }
    int32_t timestamp() const { return static_cast<int32_t>(now_); }
    double speed() const { return speed_; }
    bool accelerated() const { return speed_ > 1.0; }

    // Where the clock would stand at the real time `realSeconds` (monotonic seconds).
    double target(double realSeconds) const {
        if (!anchored_) return now_;
        return now_ + std::max(0.0, realSeconds - lastReal_) * speed_;
    }
    // Moves the clock without reference to real time (tests step the world this way).
    void moveTo(double t) { now_ = std::max(now_, t); }
    // The world reached `reached` (at most target()) at real time `realSeconds`.
    void settle(double reached, double realSeconds) {
        now_ = std::max(now_, reached);
        lastReal_ = realSeconds;
        anchored_ = true;
    }

private:
    double now_;
    double speed_;
    double lastReal_ = 0;
    bool anchored_ = false;
};

// Monotonic real seconds, for the clock above and for real-time waits.
double realSeconds();

} // namespace kalto::sim
