#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// Little-endian writer appending to a byte vector (requests, file images).
class ByteWriter {
public:
    ByteWriter() = default;
    explicit ByteWriter(std::vector<uint8_t>& out) : external_(&out) {}

    ByteWriter& u8(uint8_t v) { return raw(&v, 1); }
    ByteWriter& i16(int16_t v) { return raw(&v, 2); }
    ByteWriter& u16(uint16_t v) { return raw(&v, 2); }
    ByteWriter& i32(int32_t v) { return raw(&v, 4); }
    ByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    ByteWriter& f32(float v) { return raw(&v, 4); }
    ByteWriter& f64(double v) { return raw(&v, 8); }
    ByteWriter& raw(const void* p, size_t n) {
        auto& b = buffer();
        const auto* bytes = static_cast<const uint8_t*>(p);
        b.insert(b.end(), bytes, bytes + n);
        return *this;
    }
    // int32 L = length + 1, the characters and a NUL.
    ByteWriter& countedString(std::string_view text) {
        i32(static_cast<int32_t>(text.size() + 1));
        raw(text.data(), text.size());
        return u8(0);
    }
    // Text padded with NULs (and cut) to a fixed field width; the last byte is always NUL.
    ByteWriter& fixedText(std::string_view text, size_t width) {
        std::vector<uint8_t> field(width, 0);
        if (width) std::memcpy(field.data(), text.data(), std::min(text.size(), width - 1));
        return raw(field.data(), width);
    }
    // Overwrites 4 bytes at an earlier position (length fields written after the fact).
    void patchI32(size_t pos, int32_t v) { std::memcpy(buffer().data() + pos, &v, 4); }

    size_t size() const { return external_ ? external_->size() : own_.size(); }
    const std::vector<uint8_t>& bytes() const { return external_ ? *external_ : own_; }
    std::vector<uint8_t> take() { return external_ ? *external_ : std::move(own_); }

private:
    std::vector<uint8_t>& buffer() { return external_ ? *external_ : own_; }
    std::vector<uint8_t> own_;
    std::vector<uint8_t>* external_ = nullptr;
};

} // namespace kalto
