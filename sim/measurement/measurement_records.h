#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kalto::sim {

// What a measurement hands to its host, one record at a time, in the order it happened.

struct MeasurementInfo {
    int32_t start = 0;
    int32_t stop = -1;     // -1: not known (unlimited)
    int32_t duration = -1; // seconds; -1: unlimited
    int32_t fileBackup = 0;
    int32_t repetition = 0; // counted from 0
    int32_t repetitions = 1;
    std::vector<std::string> names;
    int32_t current = 0;
    std::string baseName;
};

struct BrtSample {
    int32_t time = 0;
    std::vector<float> values; // 2n brightness temperatures, elevation, azimuth
};

struct TrkBlock {
    int32_t time = 0;
    std::vector<uint16_t> counts; // 100 x 2n, 0.05 K each
    float elevation = 0;
    float azimuth = 0;
};

struct HkdSample {
    int32_t time = 0;
    std::vector<float> values; // environment, n receiver temperatures, n stabilities, pressure, rain, ambient load
};

struct SkyTipResult {
    int32_t time = 0;
    std::vector<float> gain, systemTemperature, correlation, chiSquare, noiseTemperature; // 2n each
    std::vector<int32_t> status;   // 2n: 2 success, 1 failed, 0 no fit
    std::vector<float> airmass;    // k
    std::vector<float> voltages;   // 2n x (k + 1)
    struct Fit {
        std::vector<float> opacities; // k
        float intercept = 0;
        float slope = 0;
    };
    std::vector<Fit> fits;         // one per channel, used where the status is not 0
};

using MeasurementRecord = std::variant<MeasurementInfo, BrtSample, TrkBlock, HkdSample, SkyTipResult>;

// The records one measurement-data reply carries.
struct Delivery {
    std::optional<MeasurementInfo> info;
    std::optional<BrtSample> brt;
    std::optional<TrkBlock> trk;
    std::optional<HkdSample> hkd;
    std::optional<SkyTipResult> skyTip;
};

// Records waiting for the host. A reply takes them from the front while it can: at most
// one of each kind, and a new-file notice only before any sample, because the notice in
// a reply applies to the samples of the same reply.
class DeliveryQueue {
public:
    void push(MeasurementRecord record) { records_.push_back(std::move(record)); }
    Delivery take();
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear() { records_.clear(); }
    // Drops the oldest sample, or the oldest record when no sample is left; false when empty.
    bool dropOldest();

private:
    std::deque<MeasurementRecord> records_;
};

} // namespace kalto::sim
