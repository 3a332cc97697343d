#pragma once
#include <cstdint>

namespace kalto {

inline constexpr int32_t kMillisecondsPerDay = 86'400'000;

// The UTC time of day in milliseconds, which the serial time limits are measured on, and
// the short pauses of the procedures. Tests pin it and let pauses move it on.
class DayClock {
public:
    virtual ~DayClock() = default;
    virtual int32_t millisecondsOfDay() = 0;
    virtual void pause(int32_t ms) = 0;
};

class SystemDayClock final : public DayClock {
public:
    int32_t millisecondsOfDay() override;
    void pause(int32_t ms) override;
};

// A limit of `limit` ms from `start`: passed once start + limit is below now, where a now
// below the start has gone past midnight and counts on the next day.
struct TimeLimit {
    int32_t start = 0;
    int32_t limit = 0;
    bool passed(int32_t now) const {
        const int64_t current = now < start ? int64_t{now} + kMillisecondsPerDay : now;
        return int64_t{start} + limit < current;
    }
};

} // namespace kalto
