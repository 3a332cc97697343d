/*
 * Implements the bounds-checked reads. Each one goes through need, which compares the request with
 * the bytes left. On the first shortfall it latches the failure and the number of missing bytes,
 * and every later read then fails at once without moving the position.
 */
#include "common/byte_reader.h"
#include <bit>

namespace kalto {

// Scalars are copied in native byte order, so values decode correctly only on a little-endian
// host.
static_assert(std::endian::native == std::endian::little, "the wire and file formats are little-endian");

bool ByteReader::need(size_t n) {
    if (failed_) return false;
    if (n > remaining()) {
        failed_ = true;
        shortfall_ = n - remaining();
        return false;
    }
    return true;
}

bool ByteReader::skip(size_t n) {
    if (!need(n)) return false;
    pos_ += n;
    return true;
}

// seek does not consult the failed state: a target inside the data still moves, while one past the
// end marks failure and overwrites the recorded shortfall.
bool ByteReader::seek(size_t pos) {
    if (pos > data_.size()) {
        failed_ = true;
        shortfall_ = pos - data_.size();
        return false;
    }
    pos_ = pos;
    return true;
}

std::optional<uint8_t> ByteReader::u8() { return scalar<uint8_t>(); }
std::optional<int32_t> ByteReader::i32() { return scalar<int32_t>(); }
std::optional<uint32_t> ByteReader::u32() { return scalar<uint32_t>(); }
std::optional<int16_t> ByteReader::i16() { return scalar<int16_t>(); }
std::optional<uint16_t> ByteReader::u16() { return scalar<uint16_t>(); }
std::optional<float> ByteReader::f32() { return scalar<float>(); }
std::optional<double> ByteReader::f64() { return scalar<double>(); }

bool ByteReader::bytes(void* out, size_t n) {
    if (!need(n)) return false;
    if (n) std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

std::optional<std::string> ByteReader::countedString(size_t maxLength) {
    const size_t start = pos_;
    auto length = i32();
    if (!length) return std::nullopt;
    // With maxLength 5, L may be 1..6. A length outside that range rewinds to before the length
    // field and fails without changing the shortfall.
    if (*length < 1 || static_cast<size_t>(*length) > maxLength + 1) {
        pos_ = start;
        failed_ = true;
        return std::nullopt;
    }
    if (!need(static_cast<size_t>(*length))) {
        pos_ = start;
        return std::nullopt;
    }
    const char* text = reinterpret_cast<const char*>(data_.data() + pos_);
    pos_ += static_cast<size_t>(*length);
    // The text ends at the first NUL within the L bytes, so a NUL after two characters gives a
    // two-character text while all L bytes are still consumed.
    return std::string(text, strnlen(text, static_cast<size_t>(*length)));
}

std::optional<std::string> ByteReader::fixedText(size_t width) {
    if (!need(width)) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(data_.data() + pos_);
    pos_ += width;
    return std::string(text, strnlen(text, width));
}

} // namespace kalto
