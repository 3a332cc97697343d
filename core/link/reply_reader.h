#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kalto {

// How far a reply's own layout is satisfied by the bytes that have arrived.
enum class ReplyFit {
    Complete, // every field of the layout is there
    Short,    // bytes are missing; missing() tells at least how many
    Refused,  // a count or length in the reply is out of bounds; the reply is unusable
};

// Reads a reply's fields in order behind its code byte. It never reads past the bytes
// received: the first read that does not fit marks the reply short, records how many
// bytes were at least missing, and every later read yields zeros, so decoders read
// straight through their layout and look at fit() once at the end. Counts taken from
// the reply go through count(), which refuses values beyond the caller's bound before
// anything is sized by them.
class ReplyReader {
public:
    // `reply` starts with the code byte; reading starts at offset 1.
    explicit ReplyReader(std::span<const uint8_t> reply);

    uint8_t u8();
    uint16_t u16();
    int32_t i32();
    uint32_t u32();
    float f32();
    uint32_t ipv4();     // 4 bytes, first octet first, kept as the IPv4 word
    uint16_t portBE();   // 2 bytes in network byte order, returned as a host number
    // A NUL-terminated 8-bit text of at most maxLength characters.
    std::string text(size_t maxLength);
    // `length` bytes copied out (file chunks, fixed fields).
    std::vector<uint8_t> bytes(size_t length);
    // A count read as int32 and bounded to 0..maxCount; anything else refuses the reply.
    int32_t count(int32_t maxCount, const char* what);

    // Marks the reply refused with a reason shown to the operator.
    void refuse(std::string reason);
    // Marks the reply short by `missing` bytes (for layouts checked ahead of reading).
    bool require(size_t length);

    ReplyFit fit() const { return fit_; }
    bool ok() const { return fit_ == ReplyFit::Complete; }
    size_t missing() const { return missing_; }
    const std::string& refusal() const { return refusal_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return fit_ == ReplyFit::Complete ? data_.size() - pos_ : 0; }

private:
    bool take(void* out, size_t n);

    std::span<const uint8_t> data_;
    size_t pos_ = 1;
    ReplyFit fit_ = ReplyFit::Complete;
    size_t missing_ = 0;
    std::string refusal_;
};

} // namespace kalto
