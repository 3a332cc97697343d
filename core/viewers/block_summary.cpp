#include "viewers/block_summary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace kalto {

namespace {

// Below this many bytes of records one thread summarises faster than several start.
constexpr uint64_t kParallelBytes = 8u << 20;
constexpr unsigned kMaxThreads = 8;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Values are summarised eight side by side: one record's values lie next to each other,
// so a record updates eight extremes with one vector operation each, the extremes staying
// in registers. `bad` stays 0 while every value is finite: x * 0 is 0 for a finite x and
// NaN otherwise. (A compiler vector type: the loop is the open step's whole cost; where
// the processor has 256-bit vectors it is compiled for them too and chosen at first use.)
constexpr uint32_t kLanes = 8;
using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));

struct Extremes {
    Lanes lo, hi, bad;
    int32_t earliest, latest;
};

// One group of values at `offset` over a block; with `kTimes` the block's times too, in
// the same pass.
template <bool kTimes>
[[gnu::always_inline]] inline Extremes lanesOf(const uint8_t* first, const uint8_t* end, uint64_t step,
                                               uint64_t offset) {
    Extremes e{Lanes{} + kInfinity, Lanes{} - kInfinity, Lanes{}, std::numeric_limits<int32_t>::max(),
               std::numeric_limits<int32_t>::min()};
    for (const uint8_t* p = first; p < end; p += step) {
        if constexpr (kTimes) {
            int32_t t;
            std::memcpy(&t, p, 4);
            e.earliest = std::min(e.earliest, t);
            e.latest = std::max(e.latest, t);
        }
        Lanes x;
        std::memcpy(&x, p + offset, sizeof x);
        e.lo = x < e.lo ? x : e.lo;
        e.hi = x > e.hi ? x : e.hi;
        e.bad += x * 0.0f;
    }
    return e;
}

// The same for one value, for records of fewer values than a group.
[[gnu::always_inline]] inline void valueOf(const uint8_t* first, const uint8_t* end, uint64_t step, float& lo,
                                           float& hi, bool& finite) {
    float bad = 0;
    lo = kInfinity;
    hi = -kInfinity;
    for (const uint8_t* p = first; p < end; p += step) {
        float x;
        std::memcpy(&x, p, 4);
        lo = x < lo ? x : lo;
        hi = x > hi ? x : hi;
        bad += x * 0.0f;
    }
    finite = bad == 0.0f;
}

// Records [first, end) of `step` bytes: their earliest and latest time into `times` and
// per value lowest, highest, first and last into `entries`. Records of at least a
// group's values are taken in groups: whole groups, then one ending at the last value,
// overlapping the one before (the values in both come out alike).
[[gnu::always_inline]] inline void summariseStretch(const uint8_t* first, const uint8_t* end, uint64_t step,
                                                    uint32_t values, int32_t* times, float* entries) {
    const uint8_t* last = end - step;
    auto put = [&](uint32_t v, bool finite, float lo, float hi) {
        entries[4 * v] = finite ? lo : kNaN;
        entries[4 * v + 1] = finite ? hi : kNaN;
        std::memcpy(&entries[4 * v + 2], first + 4 + 4 * v, 4);
        std::memcpy(&entries[4 * v + 3], last + 4 + 4 * v, 4);
    };
    int32_t earliest = std::numeric_limits<int32_t>::max(), latest = std::numeric_limits<int32_t>::min();
    if (values >= kLanes) {
        for (uint32_t v0 = 0; v0 < values; v0 += kLanes) {
            const uint32_t at = std::min(v0, values - kLanes);
            const Extremes e = v0 == 0 ? lanesOf<true>(first, end, step, 4 + 4 * at)
                                       : lanesOf<false>(first, end, step, 4 + 4 * at);
            if (v0 == 0) {
                earliest = e.earliest;
                latest = e.latest;
            }
            for (uint32_t k = 0; k < kLanes; ++k) put(at + k, e.bad[k] == 0.0f, e.lo[k], e.hi[k]);
        }
    } else {
        for (const uint8_t* p = first; p < end; p += step) {
            int32_t t;
            std::memcpy(&t, p, 4);
            earliest = std::min(earliest, t);
            latest = std::max(latest, t);
        }
        for (uint32_t v = 0; v < values; ++v) {
            float lo, hi;
            bool finite;
            valueOf(first + 4 + 4 * v, end, step, lo, hi, finite);
            put(v, finite, lo, hi);
        }
    }
    times[0] = earliest;
    times[1] = latest;
}

// Blocks [from, to) of `blockRecords` records, each a stretch.
[[gnu::always_inline]] inline void rangeOf(const RecordSpan& records, uint64_t blockRecords, uint32_t values,
                                           uint64_t from, uint64_t to, int32_t* times, float* entries) {
    const uint64_t step = records.recordLength();
    for (uint64_t b = from; b < to; ++b) {
        const uint8_t* first = records.record(b * blockRecords);
        summariseStretch(first, first + blockRecords * step, step, values, times + 2 * b, entries + 4 * b * values);
    }
}

[[gnu::always_inline]] inline void oneOf(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values,
                                         float* entries) {
    int32_t times[2];
    summariseStretch(records.record(first), records.record(stop), records.recordLength(), values, times, entries);
}

// Each compiled twice, the processor choosing at the first call. (Not by the loader's
// resolver functions: those run before a sanitizer's runtime is ready and crash it.)
[[gnu::target("avx2")]] void rangeAvx2(const RecordSpan& records, uint64_t blockRecords, uint32_t values,
                                       uint64_t from, uint64_t to, int32_t* times, float* entries) {
    rangeOf(records, blockRecords, values, from, to, times, entries);
}
void rangePlain(const RecordSpan& records, uint64_t blockRecords, uint32_t values, uint64_t from, uint64_t to,
                int32_t* times, float* entries) {
    rangeOf(records, blockRecords, values, from, to, times, entries);
}
[[gnu::target("avx2")]] void oneAvx2(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values,
                                     float* entries) {
    oneOf(records, first, stop, values, entries);
}
void onePlain(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values, float* entries) {
    oneOf(records, first, stop, values, entries);
}

bool processorHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

void summariseRange(const RecordSpan& records, uint64_t blockRecords, uint32_t values, uint64_t from, uint64_t to,
                    int32_t* times, float* entries) {
    (processorHasAvx2() ? rangeAvx2 : rangePlain)(records, blockRecords, values, from, to, times, entries);
}

void summariseOne(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values, float* entries) {
    (processorHasAvx2() ? oneAvx2 : onePlain)(records, first, stop, values, entries);
}

} // namespace

uint64_t BlockSummary::blockSizeFor(uint64_t records, uint32_t values, size_t budgetBytes) {
    uint64_t block = 64;
    const uint64_t perBlock = 8 + 16ull * values;
    while (block < records && (records / block) * perBlock > budgetBytes) block *= 2;
    return block;
}

BlockSummary::BlockSummary(const RecordSpan& records, uint32_t values, uint64_t blockRecords)
    : blockRecords_(blockRecords), values_(values) {
    if (blockRecords == 0 || values == 0 || 4 + 4ull * values > records.recordLength()) return;
    blocks_ = records.count() / blockRecords;
    times_.resize(2 * blocks_);
    values4_.resize(4 * blocks_ * values);
    const uint64_t bytes = blocks_ * blockRecords * records.recordLength();
    const unsigned threads = bytes < kParallelBytes
                                 ? 1
                                 : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    // Each thread writes the entries of its own blocks only.
    std::vector<std::thread> helpers;
    const uint64_t share = (blocks_ + threads - 1) / threads;
    for (unsigned t = 1; t < threads; ++t) {
        const uint64_t from = std::min(blocks_, t * share), to = std::min(blocks_, from + share);
        if (from < to) helpers.emplace_back([this, &records, from, to] { summariseBlocks(records, from, to); });
    }
    summariseBlocks(records, 0, std::min(blocks_, share));
    for (auto& h : helpers) h.join();
    if (blocks_ >= 2 * kFanOut) coarser_ = above(*this);
}

void BlockSummary::summarise(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values,
                             float* entries) {
    summariseOne(records, first, stop, values, entries);
}

void BlockSummary::summariseBlocks(const RecordSpan& records, uint64_t from, uint64_t to) {
    summariseRange(records, blockRecords_, values_, from, to, times_.data(), values4_.data());
}

std::unique_ptr<BlockSummary> BlockSummary::above(const BlockSummary& finer) {
    auto level = std::make_unique<BlockSummary>();
    level->blockRecords_ = finer.blockRecords_ * kFanOut;
    level->blocks_ = finer.blocks_ / kFanOut;
    level->values_ = finer.values_;
    level->times_.resize(2 * level->blocks_);
    level->values4_.resize(4 * level->blocks_ * level->values_);
    // Entries of kFanOut finer blocks folded value by value; `bad` becomes NaN when one
    // of them is not finite (its extremes are NaN), as in a block's own pass.
    const uint32_t values = level->values_;
    std::vector<float> bad(values);
    for (uint64_t c = 0; c < level->blocks_; ++c) {
        const uint64_t b0 = c * kFanOut;
        int32_t earliest = finer.earliest(b0), latest = finer.latest(b0);
        for (uint64_t b = b0 + 1; b < b0 + kFanOut; ++b) {
            earliest = std::min(earliest, finer.earliest(b));
            latest = std::max(latest, finer.latest(b));
        }
        level->times_[2 * c] = earliest;
        level->times_[2 * c + 1] = latest;
        float* out = &level->values4_[4 * c * values];
        const float* in = finer.entries(b0);
        std::copy(in, in + 4 * values, out);
        for (uint32_t v = 0; v < values; ++v) bad[v] = in[4 * v] * 0.0f;
        for (uint64_t b = b0 + 1; b < b0 + kFanOut; ++b) {
            in = finer.entries(b);
            for (uint32_t v = 0; v < values; ++v) {
                const float l = in[4 * v], h = in[4 * v + 1];
                out[4 * v] = l < out[4 * v] ? l : out[4 * v];
                out[4 * v + 1] = h > out[4 * v + 1] ? h : out[4 * v + 1];
                out[4 * v + 3] = in[4 * v + 3];
                bad[v] += l * 0.0f;
            }
        }
        for (uint32_t v = 0; v < values; ++v)
            if (bad[v] != 0.0f) out[4 * v] = out[4 * v + 1] = kNaN;
    }
    if (level->blocks_ >= 2 * kFanOut) level->coarser_ = above(*level);
    return level;
}

} // namespace kalto
