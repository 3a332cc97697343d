/*
 * Answers questions about single data files for the viewers and the tool: the kind code at the
 * start, header values and labels with first and last sample times, the value ranges of
 * housekeeping records, the size, a summary and the list of record times. Each function opens its
 * own file read-only through ScopedFile, so the handle closes on every return. openForViewer hands
 * its handle back through an optional, so Open_HKD_File can stream the records over the same
 * handle after the header checks. Missing or unreadable files give 0, false or nullopt.
 */
#include "datafiles/data_file_info.h"

#include <cstring>
#include <optional>
#include "datafiles/data_file_access.h"

namespace kalto {

namespace {

// Routine names passed along with each file operation of the matching function.
constexpr const char* kTestBt = "Files --> Files::Test_For_BT_File";
constexpr const char* kTestHkd = "Files --> Files::Test_For_HKD_File";
constexpr const char* kOpenBt = "Files --> Files::Open_BT_File";
constexpr const char* kOpenHkd = "Files --> Files::Open_HKD_File";

// The sample time of the record that starts at byte `record` of the file.
int32_t readTimeAt(Files& files, const std::string& routine, FileHandle h, uint64_t record, bool& ok) {
    int32_t t = 0;
    // `ok` is both input and result: once it is false, the seek and read are skipped and 0 is
    // returned.
    const int64_t at = int64_t(record + kOffsetRecordTime);
    ok = ok && files.Seek_In_File(h, at, SeekOrigin::Begin) == at && readExactly(files, routine, h, &t, 4);
    return t;
}

// Shared by both viewers: header, labels, consistency, first and last time.
bool openForViewer(Files& files, const std::string& routine, const std::string& name, BtFileInfo& info,
                   bool wantHkd, std::optional<ScopedFile>& keep) {
    // Reset first, so a failed open leaves no values from an earlier file; only `valid` marks
    // success.
    info = BtFileInfo{};
    info.fileName = name;
    if (!files.File_Exists(routine, name)) return false;
    keep.emplace(files, routine, name, "rb");
    if (!keep->ok()) return false;
    HeaderRead h = readDataFileHeader(files, routine, keep->get());
    if (!h.ok()) return false;
    const DataFileKind kind = h.header.layout->kind;
    // The HKD viewer accepts only HKD files; the other viewer accepts BRT or TRK.
    if (wantHkd ? kind != DataFileKind::HKD : kind != DataFileKind::BRT && kind != DataFileKind::TRK) return false;
    info.kind = kind;
    info.frequencyCount = h.header.frequencyCount;
    info.frequencies = h.header.frequencies;
    info.count = h.header.count;
    info.minimum = h.header.minimum;
    info.maximum = h.header.maximum;
    info.headerLength = h.geometry.headerLength;
    info.recordLength = h.geometry.recordLength;
    // Each frequency gives two channel labels (false, then true) and one frequency label, in
    // frequency order.
    for (float f : info.frequencies) {
        info.channelLabels.push_back(channelLabel(f, false));
        info.channelLabels.push_back(channelLabel(f, true));
        info.frequencyLabels.push_back(frequencyLabel(f));
    }
    // The header values and labels stay filled when the geometry is inconsistent, but false is
    // returned and `valid` stays false.
    if (!h.geometry.consistent) return false;
    bool ok = true;
    info.firstTime = readTimeAt(files, routine, keep->get(), info.headerLength, ok);
    // The last record starts at the header length plus (count − 1) record lengths: a 100-byte
    // header, 20-byte records and a count of 3 give byte 140.
    info.lastTime =
        readTimeAt(files, routine, keep->get(), info.headerLength + uint64_t(info.count - 1) * info.recordLength, ok);
    if (!ok) return false;
    info.first = decodeTimestamp(info.firstTime);
    info.last = decodeTimestamp(info.lastTime);
    info.valid = true;
    return true;
}

// memcpy reads a float from a byte position that need not be aligned.
float f32At(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// Reads from the start of a fresh handle; 0 when the file is missing, fails to open or is shorter
// than 4 bytes.
int32_t readFileCodeOf(Files& files, const std::string& routine, const std::string& name) {
    if (!files.File_Exists(routine, name)) return 0;
    ScopedFile f(files, routine, name, "rb");
    int32_t code = 0;
    if (!f.ok() || !readExactly(files, routine, f.get(), &code, 4)) return 0;
    return code;
}

bool Test_For_BT_File(Files& files, const std::string& name) {
    const int32_t code = readFileCodeOf(files, kTestBt, name);
    return code == kCodeBRT || code == kCodeTRK;
}

bool Test_For_HKD_File(Files& files, const std::string& name) {
    return readFileCodeOf(files, kTestHkd, name) == kCodeHKD;
}

bool Open_BT_File(Files& files, const std::string& name, BtFileInfo& info) {
    std::optional<ScopedFile> file;
    return openForViewer(files, kOpenBt, name, info, false, file);
}

HkdScanFields hkdScanFields(uint32_t n) {
    // The field places depend on n, because records with more frequencies are longer.
    const DataFileLayout& layout = *layoutForKind(DataFileKind::HKD);
    return {{placeOf(layout, RecordFieldId::EnvironmentTemperature, n),
             placeOf(layout, RecordFieldId::ReceiverTemperatures, n)},
            placeOf(layout, RecordFieldId::Stabilities, n),
            placeOf(layout, RecordFieldId::Pressure, n)};
}

void HkdScan::takeRecord(const uint8_t* record, const HkdScanFields& fields) {
    // Each field holds place.count float32 values, 4 bytes apart from its offset; every one of
    // them widens the range.
    auto take = [record](HkdScanRange& range, const FieldPlace& place) {
        for (uint64_t i = 0; i < place.count; ++i) range.take(f32At(record + place.offset + 4 * i));
    };
    // Environment and receiver temperatures share one range.
    for (const FieldPlace& place : fields.temperatures) take(temperature, place);
    take(stability, fields.stabilities);
    take(pressure, fields.pressure);
}

void setHkdRanges(HkdFileInfo& info, const HkdScan& scan) {
    // Margins around the observed values: ±2 for temperature, ±1 for pressure, and only +0.01 on
    // the stability top.
    info.temperatureBottom = scan.temperature.low - 2.0f;
    info.temperatureTop = scan.temperature.high + 2.0f;
    info.pressureBottom = scan.pressure.low - 1.0f;
    info.pressureTop = scan.pressure.high + 1.0f;
    info.stabilityBottom = scan.stability.low;
    info.stabilityTop = scan.stability.high + 0.01f;
}

// Reads the header only; no record is scanned and the range fields are not set here.
bool Open_HKD_Header(Files& files, const std::string& name, HkdFileInfo& info) {
    std::optional<ScopedFile> file;
    return openForViewer(files, kOpenHkd, name, info, true, file);
}

bool Open_HKD_File(Files& files, const std::string& name, HkdFileInfo& info) {
    std::optional<ScopedFile> file;
    if (!openForViewer(files, kOpenHkd, name, info, true, file)) return false;
    const HkdScanFields fields = hkdScanFields(info.frequencyCount);
    HkdScan scan;
    // Streams over the handle that openForViewer kept open, starting after the header.
    RecordReader reader(files, kOpenHkd, file->get(), info.headerLength, info.recordLength, uint64_t(info.count));
    while (const uint8_t* r = reader.next()) scan.takeRecord(r, fields);
    // A failed or short read clears `valid` and leaves the ranges unset, though the header fields
    // stay filled.
    if (reader.failed()) {
        info.valid = false;
        return false;
    }
    setHkdRanges(info, scan);
    return true;
}

// Returns 0 alike for a missing file, a file that fails to open and an empty file.
int64_t File_Size(Files& files, const std::string& name) {
    const char* routine = "Files --> Files::File_Size";
    if (!files.File_Exists(routine, name)) return 0;
    ScopedFile f(files, routine, name, "rb");
    if (!f.ok()) return 0;
    return files.Get_File_Length(f.get());
}

DataFileSummary summarizeDataFile(Files& files, const std::string& name) {
    const char* routine = "kalto-tool --> info";
    DataFileSummary s;
    if (!files.File_Exists(routine, name)) return s;
    s.exists = true;
    ScopedFile f(files, routine, name, "rb");
    if (!f.ok()) return s;
    HeaderRead h = readDataFileHeader(files, routine, f.get());
    if (!h.header.layout) {
        // Unknown code or short file; a known code with a bad header still names its kind.
        int32_t code = 0;
        // Seeks back to 0 because the header read leaves the position unspecified.
        if (files.Seek_In_File(f.get(), 0, SeekOrigin::Begin) == 0 && readExactly(files, routine, f.get(), &code, 4))
            if (const auto* l = layoutForCode(code)) s.kind = l->kind;
        return s;
    }
    s.kind = h.header.layout->kind;
    s.count = h.header.count;
    s.frequencyCount = h.header.frequencyCount;
    // The first and last times are read only when the header decoded and the lengths agree.
    s.consistent = h.ok() && h.geometry.consistent;
    if (!s.consistent) return s;
    bool ok = true;
    const int32_t first = readTimeAt(files, routine, f.get(), h.geometry.headerLength, ok);
    const int32_t last = readTimeAt(
        files, routine, f.get(), h.geometry.headerLength + uint64_t(s.count - 1) * h.geometry.recordLength, ok);
    // A failed time read turns the summary inconsistent; kind, count and frequency count are kept.
    if (!ok) {
        s.consistent = false;
        return s;
    }
    s.first = decodeTimestamp(first);
    s.last = decodeTimestamp(last);
    return s;
}

std::optional<std::vector<int32_t>> recordTimesOf(Files& files, const std::string& name) {
    const char* routine = "kalto-tool --> samples";
    if (!files.File_Exists(routine, name)) return std::nullopt;
    ScopedFile f(files, routine, name, "rb");
    if (!f.ok()) return std::nullopt;
    const HeaderRead h = readDataFileHeader(files, routine, f.get());
    if (!h.header.layout || !h.ok() || !h.geometry.consistent) return std::nullopt;
    std::vector<int32_t> times;
    // readableRecords bounds the header's count by the geometry before the reserve and the stream.
    const uint64_t count = h.geometry.readableRecords(h.header.count);
    times.reserve(count);
    RecordReader reader(files, routine, f.get(), h.geometry.headerLength, h.geometry.recordLength, count);
    while (const uint8_t* r = reader.next()) {
        int32_t t;
        // The sample time lies at the same fixed offset within every record.
        std::memcpy(&t, r + kOffsetRecordTime, 4);
        times.push_back(t);
    }
    // Any failed read discards the times already collected.
    if (reader.failed()) return std::nullopt;
    return times;
}

} // namespace kalto
