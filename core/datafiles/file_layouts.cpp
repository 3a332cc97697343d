/*
 * Holds the fixed table of the five data-file layouts and the functions that read headers and
 * records through it. Each layout gives a code, an extension, header and record sizes and a list
 * of record fields, with offsets and counts as LinearInN values taken for a frequency count n by
 * at(n). decodeDataFileHeader picks the layout by the code in the first bytes, checks the record
 * count and frequency count and fills a DataFileHeader; geometryOf then compares that count with
 * the file length. The label helpers format frequencies for the viewers.
 */
#include "datafiles/file_layouts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include "common/cformat.h"

namespace kalto {

namespace {

using F = RecordFieldId;

// Two temperatures per frequency start at byte 4, and the angles follow them at 4 + 8n and 8 + 8n.
constexpr RecordField kBrtFields[] = {
    {F::Time, {kOffsetRecordTime, 0}, {1, 0}},
    {F::Temperatures, {4, 0}, {0, 2}},
    {F::Elevation, {4, 8}, {1, 0}},
    {F::Azimuth, {8, 8}, {1, 0}},
};
// The angles come first here; the 2 × kTrackSubSamples values per frequency follow from byte 12.
constexpr RecordField kTrkFields[] = {
    {F::Time, {kOffsetRecordTime, 0}, {1, 0}},
    {F::Elevation, {4, 0}, {1, 0}},
    {F::Azimuth, {8, 0}, {1, 0}},
    {F::SubSamples, {12, 0}, {0, 2 * kTrackSubSamples}},
};
constexpr RecordField kHkdFields[] = {
    {F::Time, {kOffsetRecordTime, 0}, {1, 0}},
    {F::EnvironmentTemperature, {4, 0}, {1, 0}},
    {F::ReceiverTemperatures, {8, 0}, {0, 1}},
    {F::Stabilities, {8, 4}, {0, 1}},
    {F::Pressure, {8, 8}, {1, 0}},
    {F::RainFlag, {12, 8}, {1, 0}},
    {F::Extra, {16, 8}, {1, 0}},
};
constexpr RecordField kIwvFields[] = {
    {F::Time, {kOffsetRecordTime, 0}, {1, 0}},
    {F::Iwv, {4, 0}, {1, 0}},
    {F::Elevation, {8, 0}, {1, 0}},
    {F::Azimuth, {12, 0}, {1, 0}},
};
constexpr RecordField kLiwFields[] = {
    {F::Time, {kOffsetRecordTime, 0}, {1, 0}},
    {F::Lwp, {4, 0}, {1, 0}},
    {F::Lwc, {8, 0}, {1, 0}},
    {F::Lwr, {12, 0}, {1, 0}},
    {F::Elevation, {16, 0}, {1, 0}},
    {F::Azimuth, {20, 0}, {1, 0}},
};

// The lookups below scan this table in order and return the first match.
const std::array<DataFileLayout, 5> kLayouts = {{
    {DataFileKind::BRT, kCodeBRT, "BRT", true, true, true, {12, 4}, false, {20, 4}, {12, 8}, kBrtFields},
    {DataFileKind::TRK, kCodeTRK, "TRK", true, true, true, {12, 4}, false, {20, 4}, {12, 800}, kTrkFields},
    {DataFileKind::HKD, kCodeHKD, "HKD", true, true, false, {}, false, {12, 4}, {20, 8}, kHkdFields},
    {DataFileKind::IWV, kCodeIWV, "IWV", false, false, true, {8, 0}, true, {24, 0}, {16, 0}, kIwvFields},
    {DataFileKind::LIW, kCodeLIW, "LIW", false, false, true, {8, 0}, true, {24, 0}, {24, 0}, kLiwFields},
}};

// memcpy reads the value in host byte order without alignment demands; these helpers do not check
// bounds, so callers check the span size first.
int32_t i32At(std::span<const uint8_t> bytes, size_t offset) {
    int32_t v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}
float f32At(std::span<const uint8_t> bytes, size_t offset) {
    float v;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

} // namespace

std::span<const DataFileLayout> dataFileLayouts() { return kLayouts; }

const DataFileLayout* layoutForCode(int32_t code) {
    for (const auto& l : kLayouts)
        if (l.code == code) return &l;
    return nullptr;
}

const DataFileLayout* layoutForKind(DataFileKind kind) {
    for (const auto& l : kLayouts)
        if (l.kind == kind) return &l;
    return nullptr;
}

const DataFileLayout* layoutForExtension(std::string_view extension) {
    for (const auto& l : kLayouts)
        if (extension == l.extension) return &l;
    return nullptr;
}

const char* kindName(DataFileKind kind) {
    const auto* l = layoutForKind(kind);
    return l ? l->extension : "unknown";
}

const RecordField* findField(const DataFileLayout& layout, RecordFieldId id) {
    for (const auto& f : layout.fields)
        if (f.id == id) return &f;
    return nullptr;
}

FieldPlace placeOf(const RecordField& field, uint32_t n) { return {field.offset.at(n), field.count.at(n)}; }

FieldPlace placeOf(const DataFileLayout& layout, RecordFieldId id, uint32_t n) {
    // The layout must contain the field, since the result of findField is dereferenced unchecked.
    return placeOf(*findField(layout, id), n);
}

uint32_t subSamplesPerRecord(const DataFileLayout& layout) {
    // Only a layout with a SubSamples field carries kTrackSubSamples samples per record; every
    // other layout counts each record as one sample.
    return findField(layout, F::SubSamples) ? kTrackSubSamples : 1;
}

const RecordField* extremesFieldOf(const DataFileLayout& layout) {
    if (!layout.hasExtremes) return nullptr;
    const RecordField* f = findField(layout, F::Temperatures);
    // BRT extremes cover the temperatures, TRK the sub-samples; a layout without extremes gives
    // null.
    return f ? f : findField(layout, F::SubSamples);
}

namespace {
// A block's angles are measured once per block and handed over beside its sub-samples.
bool travelsWithSample(const DataFileLayout& layout, RecordFieldId id) {
    if (id == F::Time) return false;
    // Time never travels with a sample; elevation and azimuth travel only in layouts with one
    // sample per record.
    return !(subSamplesPerRecord(layout) > 1 && (id == F::Elevation || id == F::Azimuth));
}
} // namespace

// Sums the counts of the fields that travel with a sample; for BRT the temperatures {0, 2} plus
// elevation and azimuth {1, 0} each give base 2 and 2 per frequency.
LinearInN sampleValueCount(const DataFileLayout& layout) {
    LinearInN count;
    for (const auto& f : layout.fields) {
        if (!travelsWithSample(layout, f.id)) continue;
        count.base += f.count.base;
        count.perFrequency += f.count.perFrequency;
    }
    return count;
}

uint64_t sampleOffset(const DataFileLayout& layout, uint32_t n) {
    for (const auto& f : layout.fields)
        if (travelsWithSample(layout, f.id)) return f.offset.at(n);
    return 0;
}

// Inverts sampleValueCount: for BRT, 16 values give (16 - 2) / 2 = 7 frequencies. Fewer values
// than the base, or a layout without per-frequency values, gives 0.
uint32_t frequenciesOfSampleValues(const DataFileLayout& layout, size_t valueCount) {
    const LinearInN count = sampleValueCount(layout);
    if (valueCount < count.base || count.perFrequency == 0) return 0;
    return uint32_t((valueCount - count.base) / count.perFrequency);
}

std::optional<int32_t> readFileCode(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return std::nullopt;
    return i32At(bytes, kOffsetCode);
}

// Reads the code, picks the layout, then checks in order that the fixed part is present, the count
// is not negative, and for frequency layouts that the frequency count and the full header fit.
HeaderDecodeResult decodeDataFileHeader(std::span<const uint8_t> bytes, uint64_t fileLength) {
    HeaderDecodeResult result;
    const auto code = readFileCode(bytes);
    if (!code) {
        result.error = HeaderError::TooShort;
        return result;
    }
    const DataFileLayout* layout = layoutForCode(*code);
    if (!layout) {
        result.error = HeaderError::UnknownCode;
        return result;
    }
    DataFileHeader& h = result.header;
    h.layout = layout;
    // Layouts without frequencies need only the fixed retrieval header, which holds everything
    // read for them.
    const size_t fixed = layout->hasFrequencies ? kFixedHeaderPrefix : kRetrievalHeaderLength;
    if (bytes.size() < fixed) {
        result.error = HeaderError::TooShort;
        return result;
    }
    h.count = i32At(bytes, kOffsetCount);
    if (h.count < 0) {
        result.error = HeaderError::BadCount;
        return result;
    }
    if (!layout->hasFrequencies) {
        h.minimum = f32At(bytes, layout->minimumOffset.at(0));
        h.maximum = f32At(bytes, layout->minimumOffset.at(0) + 4);
        h.timeReference = i32At(bytes, kOffsetTimeReference);
        h.algorithm = i32At(bytes, kOffsetAlgorithm);
        return result;
    }
    const int32_t n = i32At(bytes, kOffsetFrequencyCount);
    // The header length for n must fit in the file, so an implausible n is rejected before any
    // frequency is read.
    if (n < 0 || uint32_t(n) > kMaxFrequencies || layout->headerLength.at(uint32_t(n)) > fileLength) {
        result.error = HeaderError::BadFrequencyCount;
        return result;
    }
    h.frequencyCount = uint32_t(n);
    // The file may hold the whole header while the bytes passed in do not.
    if (bytes.size() < h.headerLength()) {
        result.error = HeaderError::TooShort;
        return result;
    }
    h.frequencies.resize(h.frequencyCount);
    for (uint32_t i = 0; i < h.frequencyCount; ++i) h.frequencies[i] = f32At(bytes, kOffsetFrequencies + 4 * i);
    if (layout->hasExtremes) {
        const uint64_t at = layout->minimumOffset.at(h.frequencyCount);
        h.minimum = f32At(bytes, at);
        h.maximum = f32At(bytes, at + 4);
    }
    return result;
}

uint64_t DataFileGeometry::readableRecords(int32_t count) const {
    // A zero or negative header count gives no readable records; otherwise the smaller of the
    // count and the records actually present.
    if (count <= 0) return 0;
    return std::min<uint64_t>(uint64_t(count), recordsPresent);
}

DataFileGeometry geometryOf(const DataFileHeader& header, uint64_t fileLength) {
    DataFileGeometry g;
    g.headerLength = header.headerLength();
    g.recordLength = header.recordLength();
    g.fileLength = fileLength;
    if (fileLength > g.headerLength && g.recordLength > 0)
        g.recordsPresent = (fileLength - g.headerLength) / g.recordLength;
    // A file is consistent only when its count is positive and the length matches header plus
    // count records exactly.
    g.consistent = header.count > 0 && fileLength == g.headerLength + uint64_t(header.count) * g.recordLength;
    return g;
}

namespace {
const char* labelFormat(float f) {
    if (f < 10.0f) return "%5.3f GHz";
    if (f < 100.0f) return "%5.2f GHz";
    return "%5.1f GHz";
}
} // namespace

std::string frequencyLabel(float frequencyGHz) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    return cformat(labelFormat(frequencyGHz), double(frequencyGHz));
#pragma GCC diagnostic pop
}

std::string channelLabel(float frequencyGHz, bool secondPolarisation) {
    // The second polarisation is labelled "(V)", the first "(H)".
    return frequencyLabel(frequencyGHz) + (secondPolarisation ? " (V)" : " (H)");
}

} // namespace kalto
