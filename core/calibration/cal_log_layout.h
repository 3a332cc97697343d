#pragma once
// The sky-tip calibration log "CAL.LOG" (little-endian):
//
//   offset 0       int32   magic 657644 (0x000A08EC)
//   offset 4       int32   time of the first record
//   offset 8       int32   time of the last record
//   offset 12      int32   number of records
//   offset 16      int32   n, number of receivers (0 .. 8)
//   offset 20      float32 x n receiver frequencies in GHz
//   offset 20 + 4n         the records, one after the other (variable length)
//
// A record, field by field (2n channels, k airmass points, k <= 19):
//   time int32; gain, system temperature, linear correlation, chi2, noise temperature:
//   float32 x 2n each; k int32; airmass float32 x k; detector voltages float32 x (k + 1)
//   per channel; status int32 x 2n; then for each channel whose status is not 0, in
//   channel order: opacities float32 x k, intercept float32, slope float32.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calibration/skytip_record.h"
#include "common/byte_reader.h"

namespace kalto {

constexpr int32_t kCalLogMagic = 657644;
constexpr const char* kCalLogName = "CAL.LOG";
constexpr uint32_t kCalLogOffsetLastTime = 8;
constexpr uint32_t kCalLogFixedHeader = 20;
// A log larger than this is archived when the next result arrives.
constexpr int64_t kCalLogRotateSize = 256000;

struct CalLogHeader {
    int32_t magic = kCalLogMagic;
    int32_t firstTime = 0;
    int32_t lastTime = 0;
    int32_t records = 0;
    int32_t receivers = 0;
    std::array<float, kSkyTipMaxReceivers> frequencies{};

    uint32_t size() const { return kCalLogFixedHeader + 4u * static_cast<uint32_t>(receivers); }
};

std::vector<uint8_t> encodeCalLogHeader(const CalLogHeader& header);
// Reads the header; the receiver count must lie in 0 .. 8. The magic is returned as
// found (the writer ignores it, the reader refuses a wrong one).
std::optional<CalLogHeader> decodeCalLogHeader(ByteReader& reader);

// Appends one record of record.channels channels.
void encodeCalLogRecord(const SkyTipRecord& record, std::vector<uint8_t>& out);
std::vector<uint8_t> encodeCalLogRecord(const SkyTipRecord& record);

enum class RecordRead { Ok, Truncated, BadAirmassCount };
// Reads one record of `channels` channels; on failure the reader stands where the
// record began.
RecordRead decodeCalLogRecord(ByteReader& reader, int channels, SkyTipRecord& record);

} // namespace kalto
