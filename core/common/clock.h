#pragma once
#include <cstdint>
#include <functional>
#include "common/timestamp.h"

namespace kalto {

// The host's clocks, injectable so that tests can fix "now" and never touch the real clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarTime utcNow() const = 0;
    virtual CalendarTime localNow() const = 0;
    virtual int milliseconds() const = 0; // of the current second
    int32_t nowTimestamp() const { return encodeTimestamp(utcNow()); }
};

class SystemClock final : public Clock {
public:
    CalendarTime utcNow() const override;
    CalendarTime localNow() const override;
    int milliseconds() const override;
};

// A clock that stands where a test puts it; local time equals UTC.
class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarTime t = {}) : now_(t) {}
    void set(CalendarTime t) { now_ = t; }
    void setTimestamp(int32_t stamp) { now_ = decodeTimestamp(stamp); }
    CalendarTime utcNow() const override { return now_; }
    CalendarTime localNow() const override { return now_; }
    int milliseconds() const override { return 0; }
private:
    CalendarTime now_;
};

// Setting the host clock (clock synchronisation to the radiometer's GPS clock).
class ClockSetter {
public:
    virtual ~ClockSetter() = default;
    // Returns false when the system refused (no privilege); callers stay silent then.
    virtual bool setUtc(const CalendarTime& t) = 0;
};

class SystemClockSetter final : public ClockSetter {
public:
    bool setUtc(const CalendarTime& t) override;
};

// Records what would have been set; used by tests and dry runs.
class RecordingClockSetter final : public ClockSetter {
public:
    bool setUtc(const CalendarTime& t) override { last = t; ++calls; return accept; }
    CalendarTime last;
    int calls = 0;
    bool accept = true;
};

// The clock every part of the program reads; defaults to the system clock.
Clock& hostClock();
void setHostClock(Clock* clock); // nullptr restores the system clock

} // namespace kalto
