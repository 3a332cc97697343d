#pragma once
// Reading data files through the file access layer: a handle that closes itself, the
// header read bounded by the file's length, and records streamed in chunks so that a
// year-long file never sits in memory.
#include <cstdint>
#include <string>
#include <vector>
#include "datafiles/file_layouts.h"
#include "fileio/files.h"

namespace kalto {

class ScopedFile {
public:
    ScopedFile(Files& files, FileHandle handle) : files_(&files), handle_(handle) {}
    ScopedFile(Files& files, const std::string& routine, const std::string& name, const char* mode)
        : files_(&files), handle_(files.Open_File(routine, name, mode)) {}
    ~ScopedFile() { close(); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    bool ok() const { return handle_ != kInvalidHandle; }
    FileHandle get() const { return handle_; }
    void close() {
        if (handle_ != kInvalidHandle) files_->Close_File(handle_);
        handle_ = kInvalidHandle;
    }

private:
    Files* files_;
    FileHandle handle_;
};

// Reads exactly `size` bytes at the current position; false on a failed or short read.
bool readExactly(Files& files, const std::string& routine, FileHandle handle, void* buffer, size_t size);
bool writeAt(Files& files, const std::string& routine, FileHandle handle, int64_t offset, const void* data,
             size_t size);

struct HeaderRead {
    HeaderError error = HeaderError::TooShort;
    DataFileHeader header;
    DataFileGeometry geometry;
    bool readFailed = false; // the layer refused a read (already logged)
    bool ok() const { return error == HeaderError::None; }
};

// Reads and decodes the header of an open file from offset 0; the position afterwards
// is unspecified.
HeaderRead readDataFileHeader(Files& files, const std::string& routine, FileHandle handle);

// Streams `count` records of `recordLength` bytes starting at `offset`, in chunks of
// about `chunkBytes` (at least one record). Callers pass a count already bounded by
// DataFileGeometry::readableRecords.
class RecordReader {
public:
    RecordReader(Files& files, std::string routine, FileHandle handle, uint64_t offset, uint64_t recordLength,
                 uint64_t count, size_t chunkBytes = 256 * 1024);
    // The next record, or nullptr at the end or after a failed read.
    const uint8_t* next();
    bool failed() const { return failed_; }
    uint64_t delivered() const { return delivered_; }

private:
    bool refill();

    Files& files_;
    std::string routine_;
    FileHandle handle_;
    uint64_t offset_;
    uint64_t recordLength_;
    uint64_t remaining_;
    uint64_t delivered_ = 0;
    std::vector<uint8_t> buffer_;
    size_t recordsInBuffer_ = 0;
    size_t cursor_ = 0;
    bool failed_ = false;
    bool positioned_ = false;
};

} // namespace kalto
