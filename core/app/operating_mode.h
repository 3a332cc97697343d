#pragma once
#include <cstdint>
#include <mutex>

namespace kalto {

// The host's view of the radiometer's operating mode, shared by the LAN thread and
// the user-interface thread under the operating-mode lock.
enum OperatingModeValue : uint8_t {
    kModeStandby = 0,
    kModeMeasurement = 1,
    kModeCalibration = 2,
    kModeHalted = 3,
    kModeAbsoluteCalibration = 4,
    kModeAdjustmentScan = 5,
    kModeMeasurement14 = 14,
    kModeWaitingForTrigger = 15,
    kModeBreakDetected = 100,
};

class OperatingMode {
public:
    uint8_t get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // Stores the new value and returns the previous one (for "step from .. to .." rules).
    uint8_t set(uint8_t value) {
        std::lock_guard lock(mutex_);
        const uint8_t previous = value_;
        value_ = value;
        return previous;
    }
private:
    mutable std::mutex mutex_;
    uint8_t value_ = kModeStandby;
};

} // namespace kalto
