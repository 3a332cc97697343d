#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace kalto {

// Little-endian reader over received or loaded bytes. It never reads past its end:
// a read that does not fit leaves the position unchanged, marks the reader failed and
// records how many bytes were missing, so that a caller can ask for the rest or refuse.
class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> bytes) : data_(bytes) {}
    ByteReader(const void* data, size_t size)
        : data_(static_cast<const uint8_t*>(data), size) {}

    size_t position() const { return pos_; }
    size_t size() const { return data_.size(); }
    size_t remaining() const { return data_.size() - pos_; }
    bool ok() const { return !failed_; }
    // Bytes that were missing at the first failed read (0 while ok).
    size_t shortfall() const { return shortfall_; }

    bool skip(size_t n);
    bool seek(size_t pos);

    std::optional<uint8_t> u8();
    std::optional<int32_t> i32();
    std::optional<uint32_t> u32();
    std::optional<int16_t> i16();
    std::optional<uint16_t> u16();
    std::optional<float> f32();
    std::optional<double> f64();
    bool bytes(void* out, size_t n);

    // int32 L, then L bytes holding the text and its NUL. L must lie in 1..maxLength+1
    // (maxLength counts the text without its NUL); otherwise the read fails.
    std::optional<std::string> countedString(size_t maxLength);
    // A NUL-terminated text inside a fixed field of `width` bytes.
    std::optional<std::string> fixedText(size_t width);

private:
    bool need(size_t n);
    template <typename T> std::optional<T> scalar() {
        if (!need(sizeof(T))) return std::nullopt;
        T v;
        std::memcpy(&v, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }

    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
    size_t shortfall_ = 0;
};

} // namespace kalto
