/*
 * Shared helpers for the measurement-definition tests: a temporary directory that deletes itself,
 * whole-file read and write, and readers for one 32-bit word or float at a byte offset. The word
 * readers return 0 past the end instead of reading out of range, so an offset check on a short
 * file fails as a mismatch rather than a crash.
 */
#pragma once
// Shared pieces of the measurement definition tests: a scratch directory and readers for
// the files the tests write.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

namespace kalto::measdef_test {

class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto-measdef-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place; if it fails, path_ stays empty and the destructor
        // removes nothing.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        // The error_code overload keeps remove_all from throwing out of a destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Not copyable, so no two objects ever delete the same directory.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline std::vector<uint8_t> readAll(const std::string& path) {
    // A file that cannot be opened yields an empty vector.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline int32_t wordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    int32_t v = 0;
    // memcpy avoids an unaligned read and takes the bytes in machine order.
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

inline float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    float v = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// The offset of the first byte where two files differ, or -1 when they are equal.
inline long firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    // When one file is a prefix of the other, the first difference is the shorter length; for
    // example, 10 for files of 10 and 12 bytes that agree on their first 10.
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

} // namespace kalto::measdef_test
