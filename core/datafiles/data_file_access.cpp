/*
 * Implements the reads the data file code builds on: exact-size reads and positioned writes
 * through Files, a header read that grows to the length the frequency count asks for, and
 * RecordReader. The header read never asks for more bytes than the file holds. RecordReader seeks
 * once, then refills one fixed buffer chunk by chunk, and stops for good at the first failed or
 * short read.
 */
#include "datafiles/data_file_access.h"

#include <algorithm>
#include <cstring>

namespace kalto {

bool readExactly(Files& files, const std::string& routine, FileHandle handle, void* buffer, size_t size) {
    size_t got = 0;
    // A zero-byte read succeeds without calling the layer.
    if (size == 0) return true;
    if (!files.Read_From_File(routine, buffer, 1, size, handle, &got)) return false;
    // With an element size of 1, `got` counts bytes, so a short read fails here.
    return got == size;
}

bool writeAt(Files& files, const std::string& routine, FileHandle handle, int64_t offset, const void* data,
             size_t size) {
    // A seek that lands anywhere but `offset` fails before anything is written.
    if (files.Seek_In_File(handle, offset, SeekOrigin::Begin) != offset) return false;
    return files.Write_To_File(routine, data, 1, size, handle);
}

HeaderRead readDataFileHeader(Files& files, const std::string& routine, FileHandle handle) {
    HeaderRead r;
    const int64_t length = files.Get_File_Length(handle);
    if (length < 0) {
        r.readFailed = true;
        return r;
    }
    // First the fixed part, which tells n; then the whole header, whose length decode
    // has checked against the file's length.
    std::vector<uint8_t> bytes(size_t(std::min<int64_t>(length, int64_t(kRetrievalHeaderLength))));
    if (files.Seek_In_File(handle, 0, SeekOrigin::Begin) != 0 ||
        (!bytes.empty() && !readExactly(files, routine, handle, bytes.data(), bytes.size()))) {
        r.readFailed = true;
        return r;
    }
    auto decoded = decodeDataFileHeader(bytes, uint64_t(length));
    // TooShort with the fixed prefix present can mean the frequency list makes the header longer
    // than the first read. n is taken from the prefix and bounded by kMaxFrequencies and by the
    // file's length. Only then does the buffer grow to the layout's header length and the header
    // get decoded again.
    if (decoded.error == HeaderError::TooShort && bytes.size() >= kFixedHeaderPrefix) {
        const DataFileLayout* layout = layoutForCode(*readFileCode(bytes));
        int32_t n = 0;
        std::memcpy(&n, bytes.data() + kOffsetFrequencyCount, 4);
        if (layout && layout->hasFrequencies && n >= 0 && uint32_t(n) <= kMaxFrequencies &&
            layout->headerLength.at(uint32_t(n)) <= uint64_t(length)) {
            const size_t have = bytes.size();
            bytes.resize(size_t(layout->headerLength.at(uint32_t(n))));
            // The stream is still positioned just after the first read, so the rest follows on
            // directly after the bytes already held.
            if (!readExactly(files, routine, handle, bytes.data() + have, bytes.size() - have)) {
                r.readFailed = true;
                return r;
            }
            decoded = decodeDataFileHeader(bytes, uint64_t(length));
        }
    }
    // The header and geometry are filled only on success; otherwise only the decode error is
    // passed on.
    r.error = decoded.error;
    if (decoded.ok()) {
        r.header = std::move(decoded.header);
        r.geometry = geometryOf(r.header, uint64_t(length));
    }
    return r;
}

RecordReader::RecordReader(Files& files, std::string routine, FileHandle handle, uint64_t offset,
                           uint64_t recordLength, uint64_t count, size_t chunkBytes)
    : files_(files), routine_(std::move(routine)), handle_(handle), offset_(offset), recordLength_(recordLength),
      remaining_(recordLength ? count : 0) {
    if (remaining_ == 0) return;
    // With 256 KiB chunks and 1000-byte records, 262 records fit per chunk; a record longer than
    // the chunk still gets one. The buffer never holds more than `count` records.
    const uint64_t perChunk = std::max<uint64_t>(1, chunkBytes / recordLength_);
    buffer_.resize(size_t(std::min(perChunk, remaining_) * recordLength_));
}

bool RecordReader::refill() {
    if (remaining_ == 0 || failed_) return false;
    // Seeks only before the first chunk; later reads continue from the handle's position, so
    // nothing else may move the handle between calls to next().
    if (!positioned_) {
        if (files_.Seek_In_File(handle_, int64_t(offset_), SeekOrigin::Begin) != int64_t(offset_)) {
            failed_ = true;
            return false;
        }
        positioned_ = true;
    }
    const uint64_t capacity = buffer_.size() / recordLength_;
    const uint64_t records = std::min(capacity, remaining_);
    size_t got = 0;
    if (!files_.Read_From_File(routine_, buffer_.data(), 1, size_t(records * recordLength_), handle_, &got)) {
        failed_ = true;
        return false;
    }
    // Trailing bytes that do not make a whole record are dropped.
    recordsInBuffer_ = size_t(got / recordLength_);
    if (recordsInBuffer_ < records) failed_ = true; // the file ended early; keep what is whole
    // After a short read nothing remains, so the reader delivers the whole records it got and then
    // stops.
    remaining_ = failed_ ? 0 : remaining_ - records;
    cursor_ = 0;
    return recordsInBuffer_ > 0;
}

const uint8_t* RecordReader::next() {
    // When the buffered records are used up, a refill is tried; nullptr means the end or a
    // failure.
    if (cursor_ >= recordsInBuffer_ && !refill()) return nullptr;
    const uint8_t* record = buffer_.data() + cursor_ * recordLength_;
    ++cursor_;
    ++delivered_;
    return record;
}

} // namespace kalto
