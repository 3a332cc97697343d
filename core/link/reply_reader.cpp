/*
 * take() is the single path for fixed-size fields and zero-fills its output when require() fails.
 * text(), bytes() and count() add their own checks on the same fit state.
 */
#include "link/reply_reader.h"
#include <cstring>
#include "common/cformat.h"

namespace kalto {

ReplyReader::ReplyReader(std::span<const uint8_t> reply) : data_(reply) {
    // An empty span lacks even the code byte, so the reply is short by one, and pos_ becomes 0 so
    // that position() stays within the span.
    if (data_.empty()) {
        fit_ = ReplyFit::Short;
        missing_ = 1;
        pos_ = 0;
    }
}

bool ReplyReader::require(size_t length) {
    if (fit_ != ReplyFit::Complete) return false;
    if (data_.size() - pos_ >= length) return true;
    fit_ = ReplyFit::Short;
    // The shortfall is counted from the current position: 4 bytes needed with 1 left gives 3
    // missing.
    missing_ = length - (data_.size() - pos_);
    return false;
}

bool ReplyReader::take(void* out, size_t n) {
    if (!require(n)) {
        std::memset(out, 0, n);
        return false;
    }
    std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
}

uint8_t ReplyReader::u8() {
    uint8_t v;
    take(&v, 1);
    return v;
}

uint16_t ReplyReader::u16() {
    uint16_t v;
    take(&v, 2);
    return v;
}

int32_t ReplyReader::i32() {
    int32_t v;
    take(&v, 4);
    return v;
}

uint32_t ReplyReader::u32() {
    uint32_t v;
    take(&v, 4);
    return v;
}

float ReplyReader::f32() {
    float v;
    take(&v, 4);
    return v;
}

uint32_t ReplyReader::ipv4() { return u32(); }

uint16_t ReplyReader::portBE() {
    uint8_t b[2];
    take(b, 2);
    // Bytes 1F 90 give 8080; a short read gives 0.
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

std::string ReplyReader::text(size_t maxLength) {
    if (fit_ != ReplyFit::Complete) return {};
    const size_t available = data_.size() - pos_;
    // Scanning maxLength+1 bytes finds the terminator of a full-length text. With maxLength 3,
    // "abcX" and anything longer is refused, while "abc" at the end of the reply is short by one.
    const size_t scan = std::min(available, maxLength + 1);
    const auto* begin = data_.data() + pos_;
    const auto* nul = static_cast<const uint8_t*>(std::memchr(begin, 0, scan));
    if (!nul) {
        if (available > maxLength) {
            refuse(cformat("Reply text longer than %zu characters!", maxLength));
        } else {
            fit_ = ReplyFit::Short;
            missing_ = 1;
        }
        return {};
    }
    std::string result(reinterpret_cast<const char*>(begin), static_cast<size_t>(nul - begin));
    pos_ += result.size() + 1;
    return result;
}

std::vector<uint8_t> ReplyReader::bytes(size_t length) {
    if (!require(length)) return {};
    std::vector<uint8_t> out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                             data_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
    pos_ += length;
    return out;
}

int32_t ReplyReader::count(int32_t maxCount, const char* what) {
    const int32_t v = i32();
    // A short read returns 0, so loops sized by the count run no times.
    if (fit_ != ReplyFit::Complete) return 0;
    if (v < 0 || v > maxCount) {
        refuse(cformat("Reply refused: %s %d out of range 0..%d!", what, v, maxCount));
        return 0;
    }
    return v;
}

void ReplyReader::refuse(std::string reason) {
    // The first refusal and its reason are kept; a short reply that is then refused becomes
    // Refused with no missing count.
    if (fit_ == ReplyFit::Refused) return;
    fit_ = ReplyFit::Refused;
    missing_ = 0;
    refusal_ = std::move(reason);
}

} // namespace kalto
