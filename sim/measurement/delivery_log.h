#pragma once
#include <cstdio>
#include <filesystem>
#include "measurement/measurement_records.h"

namespace kalto::sim {

// A trainer's (and a trial script's) record of every sample the radiometer handed to its
// host: one line "<kind> <time>" per BRT, TRK or HKD record of a measurement-data reply,
// the time in seconds since 2001. Each line reaches the file before the reply leaves,
// so the record stays complete when the simulator is killed.
class DeliveryLog {
public:
    DeliveryLog() = default;
    explicit DeliveryLog(const std::filesystem::path& path);
    ~DeliveryLog();
    DeliveryLog(const DeliveryLog&) = delete;
    DeliveryLog& operator=(const DeliveryLog&) = delete;

    void record(const Delivery& delivery);

private:
    std::FILE* file_ = nullptr;
};

} // namespace kalto::sim
