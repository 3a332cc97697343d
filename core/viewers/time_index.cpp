/*
 * Builds blockMax_, the latest time in each block of block_ records. The maxima are taken from the
 * summary with only the trailing partial block walked, or by walking every record. Each query
 * skips blocks whose maximum cannot meet its test and scans the first block that can, record by
 * record. This finds the same record as the walk from the start, even when times are not sorted.
 */
#include "viewers/time_index.h"

#include "viewers/block_summary.h"

#include <algorithm>
#include <climits>

namespace kalto {

TimeIndex::TimeIndex(const RecordSpan& records) : records_(records) { addTail(0); }

TimeIndex::TimeIndex(const RecordSpan& records, const BlockSummary& summary) : records_(records) {
    if (summary.empty()) {
        addTail(0);
        return;
    }
    // Using the summary's block size keeps blockMax_ entries aligned with its blocks.
    block_ = summary.blockRecords();
    blockMax_.reserve(summary.blocks() + 1);
    for (uint64_t b = 0; b < summary.blocks(); ++b) blockMax_.push_back(summary.latest(b));
    // Only records after the summary's last whole block are walked here.
    addTail(summary.blocks() * block_);
}

// Blocks from record `from` (a block boundary) to the end, walked here.
void TimeIndex::addTail(uint64_t from) {
    const uint64_t n = records_.count();
    for (uint64_t start = from; start < n; start += block_) {
        int32_t m = INT32_MIN;
        const uint64_t stop = std::min(n, start + block_);
        for (uint64_t i = start; i < stop; ++i) m = std::max(m, records_.time(i));
        blockMax_.push_back(m);
    }
}

uint64_t TimeIndex::firstAtOrAfter(double start) const {
    for (size_t b = 0; b < blockMax_.size(); ++b) {
        // Because this is written as a negation, a NaN start passes no block and yields count().
        if (!(blockMax_[b] >= start)) continue;
        const uint64_t stop = std::min<uint64_t>(records_.count(), (b + 1) * block_);
        for (uint64_t i = b * block_; i < stop; ++i)
            if (records_.time(i) >= start) return i;
    }
    return records_.count();
}

uint64_t TimeIndex::firstAfter(uint64_t from, double end) const {
    const uint64_t n = records_.count();
    uint64_t i = from;
    // The rest of the block that holds `from`, record by record.
    for (const uint64_t blockEnd = std::min(n, (from / block_ + 1) * block_); i < blockEnd; ++i)
        if (records_.time(i) > end) return i;
    for (size_t b = i / block_; b < blockMax_.size(); ++b) {
        if (!(blockMax_[b] > end)) continue;
        const uint64_t stop = std::min<uint64_t>(n, (b + 1) * block_);
        for (uint64_t j = b * block_; j < stop; ++j)
            if (records_.time(j) > end) return j;
    }
    return n;
}

RecordRange TimeIndex::viewRange(double start, double end) const {
    const uint64_t first = firstAtOrAfter(start);
    return {first, firstAfter(first, end)};
}

RecordRange walkViewRange(const RecordSpan& records, double start, double end) {
    const uint64_t n = records.count();
    uint64_t i = 0;
    while (i < n && records.time(i) < start) ++i;
    const uint64_t first = i;
    while (i < n && !(records.time(i) > end)) ++i;
    return {first, i};
}

} // namespace kalto
