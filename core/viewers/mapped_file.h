#pragma once
// A data file mapped read-only for the viewers. The mapping's length is fixed at open;
// nothing is ever read beyond it. A file that shrinks under a mapping would fault on
// access, so every redraw first asks whether the file on disk still covers the mapped
// length and stops when it does not. A file that grows (a live file being appended to)
// keeps its mapped part readable and goes on being shown as it was opened.
#include <cstdint>
#include <span>
#include <string>

namespace kalto {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False (and `errorCode` set to the system's errno) when the file cannot be opened
    // or mapped.
    bool open(const std::string& path, int* errorCode = nullptr);
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    std::span<const uint8_t> bytes() const { return {data_, length_}; }
    uint64_t length() const { return length_; }
    // True while the file on disk is at least as long as the mapping.
    bool coveredOnDisk() const;

private:
    std::string path_;
    int fd_ = -1;
    const uint8_t* data_ = nullptr;
    uint64_t length_ = 0;
};

} // namespace kalto
