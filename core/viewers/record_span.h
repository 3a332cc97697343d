#pragma once
// The records of a mapped data file: N records of fixed length after the header. The
// span is built only over bytes that hold all N records, so an index below count()
// never reaches past the mapping.
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace kalto {

class RecordSpan {
public:
    RecordSpan() = default;
    // nullopt when the bytes cannot hold header + count * recordLength or the record is
    // shorter than its time field.
    static std::optional<RecordSpan> over(std::span<const uint8_t> bytes, uint64_t headerLength,
                                          uint64_t recordLength, uint64_t count);

    uint64_t count() const { return count_; }
    uint64_t recordLength() const { return recordLength_; }
    const uint8_t* record(uint64_t i) const { return base_ + i * recordLength_; }
    int32_t time(uint64_t i) const {
        int32_t t;
        std::memcpy(&t, record(i), sizeof t);
        return t;
    }
    // The float32 at `offset` bytes into record i; the caller's offsets come from the
    // file layout and are checked against the record length once per drawing.
    float value(uint64_t i, uint64_t offset) const {
        float v;
        std::memcpy(&v, record(i) + offset, sizeof v);
        return v;
    }

private:
    const uint8_t* base_ = nullptr;
    uint64_t recordLength_ = 0;
    uint64_t count_ = 0;
};

} // namespace kalto
