/*
 * Reads and writes calibration history files: a 4-byte magic followed by fixed 60-byte calibration
 * records. loadCalHistoryList opens a file through Files and reads the header, then at most the
 * longest allowed body. It passes the bytes to parseCalHistoryList, which checks the magic, counts
 * whole records and keeps only each record's type and time. loadCalHistoryRecord later seeks
 * straight to one record by index and decodes it fully with readCalibrationRecord. The name and
 * frequency helpers derive the window's label and receiver from the path.
 */
#include "calibration/cal_history_file.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "common/cformat.h"
#include "common/leading_number.h"
#include "fileio/files.h"

namespace kalto {

namespace {

// Routine names passed to every Files call: one for loading the list, one for reading a single
// record.
constexpr const char* kRoutine = "AbsCalHis --> TAbsCalHis::LoadHistoryButClick";
constexpr const char* kEntryRoutine = "AbsCalHis --> TAbsCalHis::CalibListLBClick";
// The longest file the list reader takes in: the magic and the most entries a list holds.
constexpr int64_t kMaxHistoryFileLength =
    static_cast<int64_t>(kCalHistoryHeaderSize + kCalibrationRecordSize * (kMaxHistoryEntries + 1));

std::vector<uint8_t> readBytes(Files& files, const char* routine, FileHandle h, int64_t offset, size_t length) {
    std::vector<uint8_t> bytes(length);
    size_t got = 0;
    // A failed seek or failed read yields an empty vector. A successful but short read keeps only
    // the bytes actually got.
    if (files.Seek_In_File(h, offset, SeekOrigin::Begin) != offset ||
        !files.Read_From_File(routine, bytes.data(), 1, bytes.size(), h, &got))
        got = 0;
    bytes.resize(got);
    return bytes;
}

} // namespace

std::optional<CalibrationRecord> readCalibrationRecord(ByteReader& reader) {
    // The size is checked once up front, so none of the reads below can come back empty. The
    // layout is 2 ints + 3 floats + 5 pairs of floats = 8 + 12 + 40 = 60 bytes.
    if (reader.remaining() < kCalibrationRecordSize) return std::nullopt;
    CalibrationRecord r;
    r.type = *reader.i32();
    r.time = *reader.i32();
    r.pressure = *reader.f32();
    r.hotLoad = *reader.f32();
    r.coldLoad = *reader.f32();
    for (auto* pair : {&r.gain, &r.noiseDiode, &r.systemNoise, &r.dickeCorrection, &r.leakage})
        for (float& value : *pair) value = *reader.f32();
    return r;
}

void writeCalibrationRecord(std::vector<uint8_t>& out, const CalibrationRecord& r) {
    ByteWriter w(out);
    // Appends to out in exactly the order readCalibrationRecord reads, so a written record decodes
    // back field for field.
    w.i32(r.type).i32(r.time).f32(r.pressure).f32(r.hotLoad).f32(r.coldLoad);
    for (const auto* pair : {&r.gain, &r.noiseDiode, &r.systemNoise, &r.dickeCorrection, &r.leakage})
        w.f32((*pair)[0]).f32((*pair)[1]);
}

CalHistoryList parseCalHistoryList(std::span<const uint8_t> bytes) {
    CalHistoryList list;
    ByteReader reader(bytes);
    const auto magic = reader.i32();
    if (!magic || *magic != kCalHistoryMagic) {
        list.state = CalHistoryList::State::NotHistory;
        return list;
    }
    // Rounds down, so trailing bytes are dropped: 130 bytes after the magic give 2 entries.
    const size_t count = reader.remaining() / kCalibrationRecordSize;
    if (count > static_cast<size_t>(kMaxHistoryEntries)) {
        list.state = CalHistoryList::State::TooLong;
        return list;
    }
    list.state = CalHistoryList::State::Loaded;
    list.entries.resize(count);
    for (auto& e : list.entries) {
        e.type = *reader.i32();
        e.time = *reader.i32();
        // Skips the 52 bytes after type and time. The reads stay within the data because count
        // whole records remain.
        reader.skip(kCalibrationRecordSize - 8);
    }
    return list;
}

std::string calHistoryFileName(std::string_view path) {
    const size_t slash = path.find_last_of("\\/");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(name.substr(0, kCalHistoryNameLength));
}

float calHistoryFrequency(std::string_view path) {
    const std::string name = calHistoryFileName(path);
    const size_t underscore = name.find('_');
    // A name without '_' gets zero thousandths. The digits after '_' are taken literally, so
    // "5_50" gives 5 + 0.050.
    const int thousandths = underscore == std::string::npos ? 0 : leadingInt(std::string_view(name).substr(underscore + 1));
    return static_cast<float>(leadingInt(name)) + 0.001f * static_cast<float>(thousandths);
}

std::string calHistoryFileLabel(std::string_view path) { return cformat("%s (File)", calHistoryFileName(path).c_str()); }

CalHistoryList loadCalHistoryList(Files& files, const std::string& path) {
    CalHistoryList list;
    // A missing or unopenable file leaves the state Missing, which takeFile passes over without a
    // message.
    if (!files.File_Exists(kRoutine, path)) return list;
    const FileHandle h = files.Open_File(kRoutine, path, "rb");
    if (h == kInvalidHandle) return list;
    const int64_t length = files.Get_File_Length(h);
    // The magic decides first; only then does the length matter.
    std::vector<uint8_t> bytes = readBytes(files, kRoutine, h, 0, kCalHistoryHeaderSize);
    // A file no longer than the header skips the second read. Parsing then finds either the magic
    // with no records (Loaded, empty) or too few bytes (NotHistory).
    if (bytes.size() == kCalHistoryHeaderSize && length > static_cast<int64_t>(kCalHistoryHeaderSize)) {
        // Capped at 4 + 60 × 10001 = 600064 bytes. A file with one record too many is still read
        // far enough to parse as TooLong, and a larger file is never read whole.
        const int64_t wanted = std::min(length, kMaxHistoryFileLength);
        const auto rest = readBytes(files, kRoutine, h, kCalHistoryHeaderSize, static_cast<size_t>(wanted) - kCalHistoryHeaderSize);
        bytes.insert(bytes.end(), rest.begin(), rest.end());
    }
    files.Close_File(h);
    return parseCalHistoryList(bytes);
}

std::optional<CalibrationRecord> loadCalHistoryRecord(Files& files, const std::string& path, int index) {
    // The index is bounded before the offset is computed: index 9999 reads at 4 + 60 × 9999 =
    // 599944. A file too short for the record gives short bytes, and decoding returns none.
    if (index < 0 || index >= kMaxHistoryEntries) return std::nullopt;
    const FileHandle h = files.Open_File(kEntryRoutine, path, "rb");
    if (h == kInvalidHandle) return std::nullopt;
    const int64_t offset = static_cast<int64_t>(kCalHistoryHeaderSize + kCalibrationRecordSize * static_cast<size_t>(index));
    const auto bytes = readBytes(files, kEntryRoutine, h, offset, kCalibrationRecordSize);
    files.Close_File(h);
    ByteReader reader(bytes);
    return readCalibrationRecord(reader);
}

} // namespace kalto
