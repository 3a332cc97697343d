#include "datafiles/temp_data_files.h"

#include <cstring>
#include <optional>
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {

const char* generateRoutine(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::BRT: return "Files --> Files::Generate_BRT_file";
    case DataFileKind::TRK: return "Files --> Files::Generate_TRK_File";
    default: return "Files --> Files::Generate_HKD_File";
    }
}

const char* appendRoutine(DataFileKind kind) {
    switch (kind) {
    case DataFileKind::BRT: return "Files --> Files::Add_Sample_To_BRT_File";
    case DataFileKind::TRK: return "Files --> Files::Add_Sample_To_TRK_File";
    default: return "Files --> Files::Add_Sample_To_HKD_File";
    }
}

template <typename T> void putAt(std::vector<uint8_t>& bytes, uint64_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The header of a file without records, each field at its place in the layout.
std::vector<uint8_t> emptyHeader(const DataFileLayout& layout, std::span<const float> frequencies) {
    const auto n = uint32_t(frequencies.size());
    std::vector<uint8_t> header(size_t(layout.headerLength.at(n)));
    putAt(header, kOffsetCode, layout.code);
    putAt(header, kOffsetCount, int32_t(0));
    putAt(header, kOffsetFrequencyCount, int32_t(n));
    for (uint32_t i = 0; i < n; ++i) putAt(header, kOffsetFrequencies + 4 * uint64_t(i), frequencies[i]);
    if (layout.hasExtremes) {
        putAt(header, layout.minimumOffset.at(n), kFreshMinimum);
        putAt(header, layout.minimumOffset.at(n) + 4, kFreshMaximum);
    }
    return header;
}

// The sample values the running extremes look at: the 2n temperatures of a BRT record
// (not the angles), all 200n values of a TRK block; none for HKD.
struct ExtremeValues {
    size_t first = 0;
    size_t count = 0;
};
ExtremeValues extremeValues(const DataFileLayout& layout, uint32_t n) {
    const RecordField* field = extremesFieldOf(layout);
    if (!field) return {};
    const FieldPlace place = placeOf(*field, n);
    return {size_t((place.offset - sampleOffset(layout, n)) / 4), size_t(place.count)};
}

} // namespace

TempDataFiles::TempDataFiles(Files& files, std::string tempDirectory)
    : files_(files), tempDirectory_(std::move(tempDirectory)) {}

void TempDataFiles::setTempDirectory(std::string tempDirectory) {
    std::lock_guard lock(mutex_);
    tempDirectory_ = std::move(tempDirectory);
}

std::string TempDataFiles::tempDirectory() const {
    std::lock_guard lock(mutex_);
    return tempDirectory_;
}

std::string TempDataFiles::pathOf(DataFileKind kind) const {
    std::lock_guard lock(mutex_);
    return tempDirectory_ + "TMP." + kindName(kind);
}

TempDataFiles::KindState& TempDataFiles::state(DataFileKind kind) {
    if (kind == DataFileKind::BRT) return brt_;
    if (kind == DataFileKind::TRK) return trk_;
    return hkd_;
}

Extremes TempDataFiles::extremes(DataFileKind kind) const {
    std::lock_guard lock(mutex_);
    return kind == DataFileKind::TRK ? trk_.extremes : brt_.extremes;
}

void TempDataFiles::Generate_BRT_file(std::span<const float> frequencies) { generate(DataFileKind::BRT, frequencies); }
void TempDataFiles::Generate_TRK_File(std::span<const float> frequencies) { generate(DataFileKind::TRK, frequencies); }
void TempDataFiles::Generate_HKD_File(std::span<const float> frequencies) { generate(DataFileKind::HKD, frequencies); }

void TempDataFiles::generate(DataFileKind kind, std::span<const float> frequencies) {
    std::lock_guard lock(mutex_);
    KindState& st = state(kind);
    st.frequencies.assign(frequencies.begin(), frequencies.end());
    st.extremes = Extremes{};
    st.known = true;
    const auto header = emptyHeader(*layoutForKind(kind), frequencies);
    ScopedFile f(files_, generateRoutine(kind), tempDirectory_ + "TMP." + kindName(kind), "w+b");
    if (f.ok()) files_.Write_To_File(generateRoutine(kind), header.data(), 1, header.size(), f.get());
}

bool TempDataFiles::Add_Sample_To_BRT_File(std::span<const float> values, int32_t time) {
    return append(DataFileKind::BRT, time, {}, values);
}

bool TempDataFiles::Add_Sample_To_TRK_File(std::span<const float> values, int32_t time, float elevation,
                                           float azimuth) {
    const float angles[2] = {elevation, azimuth};
    return append(DataFileKind::TRK, time, angles, values);
}

bool TempDataFiles::Add_Sample_To_HKD_File(std::span<const float> values, int32_t time) {
    return append(DataFileKind::HKD, time, {}, values);
}

bool TempDataFiles::append(DataFileKind kind, int32_t time, std::span<const float> angles,
                           std::span<const float> values) {
    std::lock_guard lock(mutex_);
    const DataFileLayout& layout = *layoutForKind(kind);
    const std::string routine = appendRoutine(kind);
    const std::string path = tempDirectory_ + "TMP." + kindName(kind);
    KindState& st = state(kind);

    std::optional<ScopedFile> file;
    file.emplace(files_, routine, path, "r+b");
    if (!file->ok()) {
        // A temporary file removed while the measurement runs is started again, so the
        // samples that follow are kept.
        if (!st.known || files_.File_Exists(routine, path)) return false;
        const auto header = emptyHeader(layout, st.frequencies);
        ScopedFile fresh(files_, generateRoutine(kind), path, "w+b");
        if (!fresh.ok() || !files_.Write_To_File(routine, header.data(), 1, header.size(), fresh.get())) return false;
        st.extremes = Extremes{};
        fresh.close();
        file.emplace(files_, routine, path, "r+b");
        if (!file->ok()) return false;
    }

    // The count is read before anything is written: without it the record's place is
    // unknown, and a record the header does not count would make the file inconsistent.
    HeaderRead h = readDataFileHeader(files_, routine, file->get());
    if (!h.ok() || h.header.layout != &layout) return false;
    const uint32_t n = h.header.frequencyCount;
    if (values.size() != sampleValueCount(layout).at(n)) return false;
    if (!st.known || st.frequencies.size() != n) {
        st.frequencies = h.header.frequencies;
        st.extremes = layout.hasExtremes ? Extremes{h.header.minimum, h.header.maximum} : Extremes{};
        st.known = true;
    }
    const uint64_t end = h.geometry.headerLength + uint64_t(h.header.count) * h.geometry.recordLength;
    if (end > h.geometry.fileLength) return false; // shorter than its own header claims

    // Written at the end of the counted records rather than at the end of the file:
    // the tail of an earlier interrupted append is overwritten instead of kept.
    std::vector<uint8_t> record(size_t(h.geometry.recordLength));
    putAt(record, kOffsetRecordTime, time);
    if (!values.empty())
        std::memcpy(record.data() + sampleOffset(layout, n), values.data(), values.size() * sizeof(float));
    if (!angles.empty()) {
        putAt(record, placeOf(layout, RecordFieldId::Elevation, n).offset, angles[0]);
        putAt(record, placeOf(layout, RecordFieldId::Azimuth, n).offset, angles[1]);
    }
    // The record is written before the header counts it, so a killed program never leaves a
    // counted record unwritten. No flush here: a sample arrives every second on the UI thread,
    // and the file is flushed when it is finished and moved.
    if (!writeAt(files_, routine, file->get(), int64_t(end), record.data(), record.size())) return false;

    const ExtremeValues extremes = extremeValues(layout, n);
    for (size_t i = extremes.first; i < extremes.first + extremes.count; ++i) {
        const float v = values[i];
        if (v < st.extremes.minimum) st.extremes.minimum = v;
        if (v > st.extremes.maximum) st.extremes.maximum = v;
    }

    const int32_t count = h.header.count + 1;
    if (!writeAt(files_, routine, file->get(), kOffsetCount, &count, 4)) return false;
    if (layout.hasExtremes) {
        const float pair[2] = {st.extremes.minimum, st.extremes.maximum};
        if (!writeAt(files_, routine, file->get(), int64_t(layout.minimumOffset.at(n)), pair, 8)) return false;
    }
    return true;
}

void TempDataFiles::Delete_All_Temp_Files() {
    std::string dir;
    {
        std::lock_guard lock(mutex_);
        dir = tempDirectory_;
    }
    for (const auto& name : listFiles(dir))
        files_.Delete_File("Files --> Files::Delete_All_Temp_Files", dir + name);
}

} // namespace kalto
