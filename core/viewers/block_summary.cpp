#include "viewers/block_summary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace kalto {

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
    for (uint64_t b = 0; b < blocks_; ++b) {
        const uint8_t* first = records.record(b * blockRecords);
        const uint8_t* last = records.record((b + 1) * blockRecords - 1);
        const uint64_t step = records.recordLength();
        int32_t earliest = std::numeric_limits<int32_t>::max(), latest = std::numeric_limits<int32_t>::min();
        for (const uint8_t* p = first; p <= last; p += step) {
            int32_t t;
            std::memcpy(&t, p, 4);
            earliest = std::min(earliest, t);
            latest = std::max(latest, t);
        }
        times_[2 * b] = earliest;
        times_[2 * b + 1] = latest;
        // Value by value: the block is small enough to stay in the cache meanwhile.
        for (uint32_t v = 0; v < values; ++v) {
            float lo = std::numeric_limits<float>::infinity(), hi = -lo, x = 0;
            bool finite = true;
            for (const uint8_t* p = first + 4 + 4 * v; p <= last + 4 + 4 * v; p += step) {
                std::memcpy(&x, p, 4);
                finite &= std::isfinite(x);
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
            const float nan = std::numeric_limits<float>::quiet_NaN();
            float* e = &values4_[4 * (b * values + v)];
            e[0] = finite ? lo : nan;
            e[1] = finite ? hi : nan;
            std::memcpy(&e[2], first + 4 + 4 * v, 4);
            std::memcpy(&e[3], last + 4 + 4 * v, 4);
        }
    }
}

int64_t BlockSummary::valueAt(uint64_t offset) const {
    if (offset < 4 || offset % 4 != 0) return -1;
    const uint64_t v = (offset - 4) / 4;
    return v < values_ ? int64_t(v) : -1;
}

} // namespace kalto
