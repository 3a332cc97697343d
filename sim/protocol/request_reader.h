#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "common/byte_reader.h"
#include "common/byte_writer.h"

namespace kalto::sim {

// How far a request that arrived over TCP can be read: it may still be arriving
// (Incomplete), be whole (Complete) or be something the radiometer cannot read (Malformed).
enum class ParseStatus { Complete, Incomplete, Malformed };

// Reads a request payload. A read that runs past the received bytes marks the request as
// incomplete (more may arrive); reject() marks it malformed with a reason. After either,
// every further read fails, so parsers can read on and check the status once.
class RequestReader {
public:
    explicit RequestReader(std::span<const uint8_t> payload) : in_(payload) {}

    bool u8(uint8_t& out);
    bool i32(int32_t& out);
    bool u32(uint32_t& out);
    bool f32(float& out);
    bool u16BigEndian(uint16_t& out);
    // A text ending in NUL; longer than maxLength characters is malformed.
    bool text(std::string& out, size_t maxLength);
    bool bytes(std::vector<uint8_t>& out, size_t count);
    // A count read from the request that must lie in [low, high].
    bool count(int32_t& out, int32_t low, int32_t high, const char* what);

    void reject(std::string reason);
    bool failed() const { return rejected_ || !in_.ok(); }
    size_t remaining() const { return in_.remaining(); }
    size_t position() const { return in_.position(); }
    // Complete only when nothing failed and every received byte was consumed.
    ParseStatus status() const;
    const std::string& problem() const { return problem_; }

private:
    ByteReader in_;
    bool rejected_ = false;
    std::string problem_;
};

void writeText(ByteWriter& out, std::string_view text);
void writeU16BigEndian(ByteWriter& out, uint16_t value);

} // namespace kalto::sim
