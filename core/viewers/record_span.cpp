/*
 * Accepts a byte span as header plus count fixed-length records before a RecordSpan points into
 * it.
 */
#include "viewers/record_span.h"

namespace kalto {

std::optional<RecordSpan> RecordSpan::over(std::span<const uint8_t> bytes, uint64_t headerLength,
                                           uint64_t recordLength, uint64_t count) {
    if (recordLength < sizeof(int32_t) || headerLength > bytes.size()) return std::nullopt;
    // Dividing rather than multiplying avoids overflow. With 1000 bytes, a 100-byte header and
    // 90-byte records, at most 10 records fit.
    if (count > (bytes.size() - headerLength) / recordLength) return std::nullopt;
    RecordSpan s;
    s.base_ = bytes.data() + headerLength;
    s.recordLength_ = recordLength;
    s.count_ = count;
    return s;
}

} // namespace kalto
