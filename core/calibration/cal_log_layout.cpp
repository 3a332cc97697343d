/*
 * Turns calibration log headers and sky-tip records into bytes and back. One template lists a
 * record's fields in file order. It runs either with a writing adapter over ByteWriter or a
 * reading adapter over ByteReader, so both directions share one layout. Decoding a record depends
 * on the channel count taken from the header, and the airmass count read inside the record sizes
 * the fields after it.
 */
#include "calibration/cal_log_layout.h"

#include <algorithm>

#include "common/byte_writer.h"

namespace kalto {

namespace {

// The record's fields in file order, once for writing and reading alike. `io` offers
// i32(value) and f32s(pointer, count) and reports false once the bytes run out; `k`
// is checked as soon as it is read, before it sizes anything.
template <class IO, class Record>
RecordRead transferRecord(IO& io, Record& r, int channels) {
    // Each per-channel float block holds c values; with 2 receivers c is 4, so the gain block
    // takes 16 bytes.
    const size_t c = static_cast<size_t>(channels);
    if (!io.i32(r.time)) return RecordRead::Truncated;
    if (!io.f32s(r.gain.data(), c)) return RecordRead::Truncated;
    if (!io.f32s(r.systemTemperature.data(), c)) return RecordRead::Truncated;
    if (!io.f32s(r.linearCorrelation.data(), c)) return RecordRead::Truncated;
    if (!io.f32s(r.chi2.data(), c)) return RecordRead::Truncated;
    if (!io.f32s(r.noiseTemperature.data(), c)) return RecordRead::Truncated;
    if (!io.i32(r.airmassPoints)) return RecordRead::Truncated;
    // Checked before k sizes the airmass, voltage and opacity reads, so a damaged count cannot
    // size a read beyond kSkyTipMaxAirmass points.
    if (r.airmassPoints < 0 || r.airmassPoints > kSkyTipMaxAirmass) return RecordRead::BadAirmassCount;
    const size_t k = static_cast<size_t>(r.airmassPoints);
    if (!io.f32s(r.airmass.data(), k)) return RecordRead::Truncated;
    for (size_t ch = 0; ch < c; ++ch)
        if (!io.f32s(r.voltages[ch].data(), k + 1)) return RecordRead::Truncated;
    for (size_t ch = 0; ch < c; ++ch)
        if (!io.i32(r.status[ch])) return RecordRead::Truncated;
    for (size_t ch = 0; ch < c; ++ch) {
        // Channels marked kSkyTipInterference carry no fit in the file, so their opacities,
        // intercept and slope are neither written nor read.
        if (r.status[ch] == kSkyTipInterference) continue;
        if (!io.f32s(r.fits[ch].opacities.data(), k)) return RecordRead::Truncated;
        if (!io.f32s(&r.fits[ch].intercept, 1)) return RecordRead::Truncated;
        if (!io.f32s(&r.fits[ch].slope, 1)) return RecordRead::Truncated;
    }
    return RecordRead::Ok;
}

struct WriteIO {
    ByteWriter& w;
    // Writing cannot run out of bytes, so every call reports success and the template never
    // returns Truncated when encoding.
    bool i32(int32_t v) {
        w.i32(v);
        return true;
    }
    bool f32s(const float* p, size_t n) {
        for (size_t i = 0; i < n; ++i) w.f32(p[i]);
        return true;
    }
};

struct ReadIO {
    ByteReader& r;
    bool i32(int32_t& v) {
        const auto x = r.i32();
        if (!x) return false;
        v = *x;
        return true;
    }
    // Copies the raw bytes straight into the floats, and returns false when fewer than n floats
    // remain.
    bool f32s(float* p, size_t n) { return r.bytes(p, n * sizeof(float)); }
};

} // namespace

std::vector<uint8_t> encodeCalLogHeader(const CalLogHeader& h) {
    ByteWriter w;
    w.i32(h.magic).i32(h.firstTime).i32(h.lastTime).i32(h.records).i32(h.receivers);
    // The count is clamped to 0..kSkyTipMaxReceivers so the loop stays inside the frequency array;
    // the count field itself is written unclamped.
    for (int i = 0; i < std::clamp(h.receivers, 0, kSkyTipMaxReceivers); ++i) w.f32(h.frequencies[i]);
    return w.take();
}

std::optional<CalLogHeader> decodeCalLogHeader(ByteReader& reader) {
    CalLogHeader h;
    const auto magic = reader.i32(), first = reader.i32(), last = reader.i32(), records = reader.i32(),
               receivers = reader.i32();
    // All five reads are checked here at once; ok() is false if any of them ran short.
    if (!reader.ok()) return std::nullopt;
    if (*receivers < 0 || *receivers > kSkyTipMaxReceivers) return std::nullopt;
    h.magic = *magic;
    h.firstTime = *first;
    h.lastTime = *last;
    h.records = *records;
    h.receivers = *receivers;
    // Four bytes per frequency; a file that ends inside the frequency table is refused.
    if (!reader.bytes(h.frequencies.data(), 4u * static_cast<size_t>(h.receivers))) return std::nullopt;
    return h;
}

void encodeCalLogRecord(const SkyTipRecord& record, std::vector<uint8_t>& out) {
    ByteWriter w(out);
    WriteIO io{w};
    // The copy lets the airmass count be clamped to 0..kSkyTipMaxAirmass without changing the
    // caller's record, and the clamped count is what gets written.
    SkyTipRecord copy = record;
    copy.airmassPoints = std::clamp(copy.airmassPoints, 0, kSkyTipMaxAirmass);
    transferRecord(io, copy, std::clamp(record.channels, 0, kSkyTipMaxChannels));
}

std::vector<uint8_t> encodeCalLogRecord(const SkyTipRecord& record) {
    std::vector<uint8_t> out;
    encodeCalLogRecord(record, out);
    return out;
}

RecordRead decodeCalLogRecord(ByteReader& reader, int channels, SkyTipRecord& record) {
    const size_t start = reader.position();
    // Reset first so that fields absent from the file, such as the fits of interference channels,
    // read as defaults.
    record = SkyTipRecord{};
    record.channels = std::clamp(channels, 0, kSkyTipMaxChannels);
    ReadIO io{reader};
    const RecordRead result = transferRecord(io, record, record.channels);
    // Rewinding lets the caller count the remaining bytes from the start of the bad record.
    if (result != RecordRead::Ok) reader.seek(start);
    return result;
}

} // namespace kalto
