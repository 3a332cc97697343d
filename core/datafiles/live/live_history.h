#pragma once
#include <cstdint>
#include <span>

#include "datafiles/live/sample_ring.h"

namespace kalto {

// Chart validity of brightness temperatures and angles. Values outside are drawn as the
// previous value of their channel; the data files always get them as received.
constexpr ValidRange kChartTemperatureRange{0.0f, 20000.0f};
constexpr ValidRange kChartAngleRange{-100.0f, 361.0f};

constexpr int kTrkSubSamplesPerBlock = 100;

// Receivers described by a sample of `valueCount` values of the kind (2n + 2 for BRT,
// 2n + 4 for HKD, 200n for TRK), at most kMaxLiveReceivers.
int receiversOfBrtSample(size_t valueCount);
int receiversOfHkdSample(size_t valueCount);
int receiversOfTrkBlock(size_t valueCount);

// BRT history: per sample 2n temperatures, elevation, azimuth.
class BrtHistory {
public:
    void startFile(int receivers);
    void store(int32_t time, std::span<const float> values);
    const SampleRing& ring() const { return ring_; }
    int receivers() const { return receivers_; }
    int elevationChannel() const { return 2 * receivers_; }
    int azimuthChannel() const { return 2 * receivers_ + 1; }

private:
    SampleRing ring_;
    int receivers_ = 0;
};

// TRK history: the 100 sub-samples of each block, 2n temperatures each, kept as samples
// of their own so that a chart draws them like BRT samples. The block time closes the
// block; its sub-samples are spread evenly over the time since the previous block (one
// second for the first block of a file or after a gap of more than a minute).
class TrkHistory {
public:
    void startFile(int receivers);
    void store(int32_t time, std::span<const float> values);
    const SampleRing& ring() const { return ring_; }
    int receivers() const { return receivers_; }
    int64_t blocks() const { return blocks_; }
    int32_t lastBlockTime() const { return lastBlockTime_; }

    static constexpr int kLongestBlockSeconds = 60;

private:
    SampleRing ring_;
    int receivers_ = 0;
    int64_t blocks_ = 0;
    int32_t lastBlockTime_ = 0;
};

// Positions in an HKD value vector (2n + 4 values).
struct HkdLayout {
    int receivers;
    int environmentTemperature() const { return 0; }
    int receiverTemperature(int i) const { return 1 + i; }
    int receiverStability(int i) const { return 1 + receivers + i; }
    int pressure() const { return 1 + 2 * receivers; }
    int rainFlag() const { return 2 + 2 * receivers; }
    int valueCount() const { return 2 * receivers + 4; }
};

// HKD history: whole value vectors, unfiltered.
class HkdHistory {
public:
    void startFile(int receivers);
    void store(int32_t time, std::span<const float> values);
    const SampleRing& ring() const { return ring_; }
    int receivers() const { return receivers_; }
    HkdLayout layout() const { return {receivers_}; }

private:
    SampleRing ring_;
    int receivers_ = 0;
};

} // namespace kalto
