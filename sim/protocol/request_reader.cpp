/*
 * Implements RequestReader on top of a ByteReader. Each typed read first refuses once reject() has
 * been called, and it returns false without touching `out` when the ByteReader yields nothing. The
 * big-endian u16, the NUL-ended text and the bounded count are built from these reads. status()
 * folds both failure kinds and any leftover bytes into one ParseStatus. writeText and
 * writeU16BigEndian produce the same encodings on the reply side.
 */
#include "protocol/request_reader.h"

namespace kalto::sim {

bool RequestReader::u8(uint8_t& out) {
    if (rejected_) return false;
    auto v = in_.u8();
    if (!v) return false;
    out = *v;
    return true;
}

bool RequestReader::i32(int32_t& out) {
    if (rejected_) return false;
    auto v = in_.i32();
    if (!v) return false;
    out = *v;
    return true;
}

bool RequestReader::u32(uint32_t& out) {
    if (rejected_) return false;
    auto v = in_.u32();
    if (!v) return false;
    out = *v;
    return true;
}

bool RequestReader::f32(float& out) {
    if (rejected_) return false;
    auto v = in_.f32();
    if (!v) return false;
    out = *v;
    return true;
}

bool RequestReader::u16BigEndian(uint16_t& out) {
    uint8_t high = 0, low = 0;
    if (!u8(high) || !u8(low)) return false;
    // The high byte comes first, so bytes 0x12 0x34 give 0x1234.
    out = static_cast<uint16_t>(high << 8 | low);
    return true;
}

bool RequestReader::text(std::string& out, size_t maxLength) {
    if (rejected_) return false;
    out.clear();
    for (;;) {
        auto c = in_.u8();
        if (!c) return false;
        // The NUL ends the text and is consumed, but it is not stored.
        if (*c == 0) return true;
        // The check runs before each append, so exactly maxLength characters followed by NUL pass,
        // while one more non-NUL byte rejects.
        if (out.size() == maxLength) {
            reject("text longer than " + std::to_string(maxLength) + " characters");
            return false;
        }
        out.push_back(static_cast<char>(*c));
    }
}

bool RequestReader::bytes(std::vector<uint8_t>& out, size_t count) {
    if (rejected_) return false;
    // Checked before the resize, so a large count taken from the request allocates nothing until
    // its bytes are there.
    if (count > in_.remaining()) {
        in_.skip(count); // records the shortfall: the rest may still be arriving
        return false;
    }
    out.resize(count);
    return in_.bytes(out.data(), count);
}

bool RequestReader::count(int32_t& out, int32_t low, int32_t high, const char* what) {
    if (!i32(out)) return false;
    // Both bounds are inclusive: with low 0 and high 6, a value of 7 rejects as "<what> 7 outside
    // 0..6".
    if (out < low || out > high) {
        reject(std::string(what) + " " + std::to_string(out) + " outside " + std::to_string(low) + ".." +
               std::to_string(high));
        return false;
    }
    return true;
}

void RequestReader::reject(std::string reason) {
    // Only the first reason is kept, so the problem names the earliest failure.
    if (rejected_) return;
    rejected_ = true;
    problem_ = std::move(reason);
}

ParseStatus RequestReader::status() const {
    if (rejected_) return ParseStatus::Malformed;
    if (!in_.ok()) return ParseStatus::Incomplete;
    // Bytes left after a successful parse mean the request is longer than its layout allows.
    return in_.remaining() == 0 ? ParseStatus::Complete : ParseStatus::Malformed;
}

void writeText(ByteWriter& out, std::string_view text) {
    out.raw(text.data(), text.size());
    // The trailing NUL is what text() stops at on the reading side.
    out.u8(0);
}

void writeU16BigEndian(ByteWriter& out, uint16_t value) {
    out.u8(static_cast<uint8_t>(value >> 8));
    out.u8(static_cast<uint8_t>(value & 0xFF));
}

} // namespace kalto::sim
