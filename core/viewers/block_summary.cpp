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
    std::vector<float> lo(values), hi(values);
    std::vector<uint8_t> finite(values);
    for (uint64_t b = 0; b < blocks_; ++b) {
        int32_t earliest = std::numeric_limits<int32_t>::max(), latest = std::numeric_limits<int32_t>::min();
        std::fill(lo.begin(), lo.end(), std::numeric_limits<float>::infinity());
        std::fill(hi.begin(), hi.end(), -std::numeric_limits<float>::infinity());
        std::fill(finite.begin(), finite.end(), 1);
        for (uint64_t i = b * blockRecords; i < (b + 1) * blockRecords; ++i) {
            const uint8_t* rec = records.record(i);
            int32_t t;
            std::memcpy(&t, rec, 4);
            earliest = std::min(earliest, t);
            latest = std::max(latest, t);
            for (uint32_t v = 0; v < values; ++v) {
                float x;
                std::memcpy(&x, rec + 4 + 4 * v, 4);
                finite[v] &= std::isfinite(x);
                lo[v] = std::min(lo[v], x);
                hi[v] = std::max(hi[v], x);
            }
        }
        times_[2 * b] = earliest;
        times_[2 * b + 1] = latest;
        const uint8_t* first = records.record(b * blockRecords);
        const uint8_t* last = records.record((b + 1) * blockRecords - 1);
        for (uint32_t v = 0; v < values; ++v) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            float* e = &values4_[4 * (b * values + v)];
            e[0] = finite[v] ? lo[v] : nan;
            e[1] = finite[v] ? hi[v] : nan;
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
