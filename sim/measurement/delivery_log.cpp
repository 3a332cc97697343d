/*
 * Appends a line per BRT, TRK or HKD record of each delivery and flushes. Without an opened file,
 * record does nothing.
 */
#include "measurement/delivery_log.h"

namespace kalto::sim {

DeliveryLog::DeliveryLog(const std::filesystem::path& path) {
    if (!path.empty()) file_ = std::fopen(path.c_str(), "a");
}

DeliveryLog::~DeliveryLog() {
    if (file_) std::fclose(file_);
}

void DeliveryLog::record(const Delivery& delivery) {
    if (!file_) return;
    if (delivery.brt) std::fprintf(file_, "BRT %d\n", delivery.brt->time);
    if (delivery.trk) std::fprintf(file_, "TRK %d\n", delivery.trk->time);
    if (delivery.hkd) std::fprintf(file_, "HKD %d\n", delivery.hkd->time);
    std::fflush(file_);
}

} // namespace kalto::sim
