#pragma once
// Per block of consecutive records: the earliest and latest time and, for every float32
// of the record, the smallest and largest value. A block whose times all fall into one
// pixel column is drawn from its summary, its first and its last record, which gives the
// same run as visiting each of its records; a full view of a month thus costs a pass
// over the summaries instead of a pass over the file. Built once at open, in the pass
// that the open step makes anyway, block-wise on every core.
//
// Above the blocks sit coarser levels, each summarising kFanOut blocks of the level
// below, so that a view whose pixel columns hold thousands of records takes a few
// summaries per column (the min/max pyramid of long records).
#include <cstdint>
#include <memory>
#include <vector>
#include "viewers/record_span.h"

namespace kalto {

class BlockSummary {
public:
    static constexpr uint64_t kFanOut = 8;

    BlockSummary() = default;
    // Summarises the `values` float32 that follow the time field, in blocks of
    // `blockRecords` records (the last, partial block is not summarised).
    BlockSummary(const RecordSpan& records, uint32_t values, uint64_t blockRecords);
    BlockSummary(BlockSummary&&) noexcept = default;
    BlockSummary& operator=(BlockSummary&&) noexcept = default;

    // The four of every value (lowest, highest, first, last, as a block keeps them) over
    // records [first, stop) of `values` float32 after the time, into `entries`; stop > first.
    static void summarise(const RecordSpan& records, uint64_t first, uint64_t stop, uint32_t values, float* entries);

    // The block size for a file: at least 64 records, larger for long files so that the
    // summary stays within `budgetBytes` (the coarser levels add a seventh of it).
    static uint64_t blockSizeFor(uint64_t records, uint32_t values, size_t budgetBytes);

    bool empty() const { return blocks_ == 0; }
    uint64_t blockRecords() const { return blockRecords_; }
    uint64_t blocks() const { return blocks_; }
    uint32_t values() const { return values_; }
    int32_t earliest(uint64_t block) const { return times_[2 * block]; }
    int32_t latest(uint64_t block) const { return times_[2 * block + 1]; }
    // Value v (0 = the float32 right after the time) of a block: its extremes (NaN for
    // both when the block holds a value that is not finite) and its first and last value,
    // kept here so that a summarised block costs no access to the file.
    float lowest(uint64_t block, uint32_t v) const { return entry(block, v)[0]; }
    float highest(uint64_t block, uint32_t v) const { return entry(block, v)[1]; }
    float first(uint64_t block, uint32_t v) const { return entry(block, v)[2]; }
    float last(uint64_t block, uint32_t v) const { return entry(block, v)[3]; }
    // The four of every value of a block, value after value.
    const float* entries(uint64_t block) const { return entry(block, 0); }
    // The value index of a record byte offset, or -1 when the offset is not a summarised value.
    int64_t valueAt(uint64_t offset) const { return valueIndexAt(offset, values_); }
    // The same for records of `values` float32 after the time.
    static int64_t valueIndexAt(uint64_t offset, uint32_t values) {
        if (offset < 4 || offset % 4 != 0) return -1;
        const uint64_t v = (offset - 4) / 4;
        return v < values ? int64_t(v) : -1;
    }

    // Asks the processor to fetch a block's times and entries ahead of use: a view walks
    // the summaries in file order but jumps between levels, which hides the order from
    // the hardware's own prefetching.
    void prefetch(uint64_t block) const {
        if (block >= blocks_) return;
        __builtin_prefetch(&times_[2 * block]);
        const char* first = reinterpret_cast<const char*>(entry(block, 0));
        const char* end = first + 16 * size_t(values_);
        for (const char* p = first; p < end; p += 64) __builtin_prefetch(p);
    }

    // The next coarser level (blocks of kFanOut times the records), nullptr at the top.
    const BlockSummary* coarser() const { return coarser_.get(); }

private:
    // The level above `finer`, from its entries alone.
    static std::unique_ptr<BlockSummary> above(const BlockSummary& finer);
    void summariseBlocks(const RecordSpan& records, uint64_t from, uint64_t to);
    const float* entry(uint64_t block, uint32_t v) const { return &values4_[4 * (block * values_ + v)]; }

    uint64_t blockRecords_ = 0;
    uint64_t blocks_ = 0;
    uint32_t values_ = 0;
    std::vector<int32_t> times_;  // earliest, latest per block
    std::vector<float> values4_;  // lowest, highest, first, last per block and value
    std::unique_ptr<BlockSummary> coarser_;
};

} // namespace kalto
