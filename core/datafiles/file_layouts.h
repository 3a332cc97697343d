#pragma once
// The five binary data file kinds (BRT, TRK, HKD, IWV, LIW) declared as data, so that
// every reader and writer of the program (export, concatenation, archiving, the stored
// file viewers, the live charts) uses one description of the bytes.
//
// Common rules: little-endian, int32 two's complement, float32 IEEE 754, no padding,
// no trailer. Every file starts with its int32 code; a file is identified by this code,
// never by its extension. Positions and sizes that grow with the number of frequencies
// n are written as `base + perFrequency * n` (LinearInN).
//
//   offset 0   int32  file code
//   offset 4   int32  N, number of records that follow the header
//   BRT, TRK, HKD:
//   offset 8   int32  n, number of frequencies
//   offset 12  float32[n] frequencies in GHz
//   BRT, TRK:  float32 minimum at 12 + 4n, float32 maximum at 16 + 4n (running extremes of
//              the brightness temperatures; a fresh file holds 100000.0 and -100000.0)
//   IWV, LIW:  float32 minimum at 8, maximum at 12, int32 time reference at 16
//              (1 UTC, 0 local), int32 retrieval algorithm at 20 (0 LR, 1 QR, 2 NN)
//
// A file is consistent when its length equals headerLength(n) + N * recordLength(n)
// and N > 0. Readers never trust N or n beyond what the file holds: decodeDataFileHeader
// below refuses a header whose n does not fit in the file, and DataFileGeometry gives the
// number of whole records actually present.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

enum class DataFileKind : uint8_t { Unknown = 0, BRT, TRK, HKD, IWV, LIW };

constexpr int32_t kCodeBRT = 0x31F0A672;
constexpr int32_t kCodeTRK = 0x0054EFE9;
constexpr int32_t kCodeHKD = 0x052A2A5F;
constexpr int32_t kCodeIWV = 0x237418BC;
constexpr int32_t kCodeLIW = 0x37B35E5A;

// No radiometer has more receivers than this; a header claiming more is refused before
// anything is sized by it.
constexpr uint32_t kMaxFrequencies = 65536;

// Fixed header positions shared by the kinds that have them.
constexpr uint32_t kOffsetCode = 0;
constexpr uint32_t kOffsetCount = 4;            // N
constexpr uint32_t kOffsetFrequencyCount = 8;   // n (BRT, TRK, HKD)
constexpr uint32_t kOffsetFrequencies = 12;     // float32[n] (BRT, TRK, HKD)
constexpr uint32_t kOffsetTimeReference = 16;   // IWV, LIW
constexpr uint32_t kOffsetAlgorithm = 20;       // IWV, LIW

// The extremes a freshly created BRT or TRK file holds.
constexpr float kFreshMinimum = 100000.0f;
constexpr float kFreshMaximum = -100000.0f;

// TRK records hold 100 sub-samples of 2n values each.
constexpr uint32_t kTrackSubSamples = 100;

// Every record starts with its int32 sample time.
constexpr uint32_t kOffsetRecordTime = 0;

// base + perFrequency * n, in bytes (offsets, lengths) or in values (counts).
struct LinearInN {
    uint32_t base = 0;
    uint32_t perFrequency = 0;
    constexpr uint64_t at(uint32_t n) const { return base + uint64_t(perFrequency) * n; }
};

// One field of a record: `count` consecutive values starting at `offset` bytes from the
// record start. The time field is an int32 (seconds since 2001-01-01, see
// common/timestamp.h); all other fields are float32.
enum class RecordFieldId : uint8_t {
    Time,
    Temperatures,      // BRT: 2n, pair order F1 first pol., F1 second pol., F2 first, ...
    SubSamples,        // TRK: 200n, sub-sample k holds values 2n*k .. 2n*k+2n-1
    Elevation,
    Azimuth,
    EnvironmentTemperature, // HKD
    ReceiverTemperatures,   // HKD: n
    Stabilities,            // HKD: n
    Pressure,               // HKD, hPa
    RainFlag,               // HKD, 0 or 1
    Extra,                  // HKD: one radiometer value, stored but never interpreted
    Iwv,                    // IWV, kg/m^2
    Lwp, Lwc, Lwr,          // LIW, g/m^2
};

struct RecordField {
    RecordFieldId id;
    LinearInN offset; // bytes from the record start
    LinearInN count;  // number of 4-byte values
};

struct DataFileLayout {
    DataFileKind kind;
    int32_t code;
    const char* extension;       // "BRT", ... (used only for naming, never to identify)
    bool hostWritten;            // BRT, TRK, HKD are written by the host; IWV, LIW are read only
    bool hasFrequencies;         // n at offset 8, float32[n] at offset 12
    bool hasExtremes;            // float32 minimum and maximum in the header
    LinearInN minimumOffset;     // valid when hasExtremes; maximum follows 4 bytes later
    bool hasRetrievalInfo;       // IWV, LIW: time reference and algorithm
    LinearInN headerLength;
    LinearInN recordLength;
    std::span<const RecordField> fields; // in record order
};

// The five layouts in the order BRT, TRK, HKD, IWV, LIW.
std::span<const DataFileLayout> dataFileLayouts();
const DataFileLayout* layoutForCode(int32_t code);
const DataFileLayout* layoutForKind(DataFileKind kind);
// By the three-letter extension, upper case ("BRT"); used where the program chooses a
// layout by name (the concatenation consistency check).
const DataFileLayout* layoutForExtension(std::string_view extension);
const char* kindName(DataFileKind kind); // "BRT" ... "LIW", "unknown"
const RecordField* findField(const DataFileLayout& layout, RecordFieldId id);

// Where a field lies in a record of a file with n frequencies: bytes from the record
// start and number of 4-byte values.
struct FieldPlace {
    uint64_t offset = 0;
    uint64_t count = 0;
};
FieldPlace placeOf(const RecordField& field, uint32_t n);
// The layout must have the field (findField is not nullptr).
FieldPlace placeOf(const DataFileLayout& layout, RecordFieldId id, uint32_t n);

// Sub-samples per record: kTrackSubSamples for the kinds with a SubSamples field (TRK),
// 1 for the others. A sub-sample holds the SubSamples count divided by this, in the
// pair order of a BRT record.
uint32_t subSamplesPerRecord(const DataFileLayout& layout);

// The brightness temperatures that the header's running extremes cover (BRT
// Temperatures, TRK SubSamples); nullptr for HKD, which has no extremes, and for IWV and
// LIW, whose extremes come from the radiometer.
const RecordField* extremesFieldOf(const DataFileLayout& layout);

// The values one live sample hands to the temporary file for a record of a host-written
// kind: the record's values after its time, in record order, except that a TRK block's
// angles travel beside its sub-samples and are not among them (BRT 2n + 2, TRK 200n,
// HKD 2n + 4). They start with the extremes field where the kind has one.
LinearInN sampleValueCount(const DataFileLayout& layout);
// Bytes from the record start to the first sample value.
uint64_t sampleOffset(const DataFileLayout& layout, uint32_t n);
// The n of a sample with `valueCount` values: the inverse of sampleValueCount, rounded
// down; 0 when the count is below the sample's fixed part.
uint32_t frequenciesOfSampleValues(const DataFileLayout& layout, size_t valueCount);

// Reads the code at offset 0; nullopt when fewer than 4 bytes are given.
std::optional<int32_t> readFileCode(std::span<const uint8_t> bytes);

enum class HeaderError : uint8_t {
    None,
    TooShort,         // the bytes end inside the fixed part of the header
    UnknownCode,
    BadCount,         // N < 0
    BadFrequencyCount, // n < 0, n > kMaxFrequencies, or the header would reach past the file's end
};

// The decoded header. `frequencies` is sized by n only after n was checked against the
// file length, so a forged n cannot cause a large allocation.
struct DataFileHeader {
    const DataFileLayout* layout = nullptr;
    int32_t count = 0;            // N as stored
    uint32_t frequencyCount = 0;  // n (0 for IWV, LIW)
    std::vector<float> frequencies;
    float minimum = 0.0f;         // when layout->hasExtremes
    float maximum = 0.0f;
    int32_t timeReference = 0;    // IWV, LIW
    int32_t algorithm = 0;        // IWV, LIW

    uint64_t headerLength() const { return layout->headerLength.at(frequencyCount); }
    uint64_t recordLength() const { return layout->recordLength.at(frequencyCount); }
};

// Decodes a header from `bytes` (at least the header; a memory-mapped file may pass all
// of it). `fileLength` is the whole file's length; n is refused when the header it
// implies is longer than the file.
struct HeaderDecodeResult {
    HeaderError error = HeaderError::None;
    DataFileHeader header;
    bool ok() const { return error == HeaderError::None; }
};
HeaderDecodeResult decodeDataFileHeader(std::span<const uint8_t> bytes, uint64_t fileLength);

// How many bytes decodeDataFileHeader needs before n is known: 12 for the kinds with
// frequencies (code, N, n), the whole 24-byte header for IWV and LIW.
constexpr size_t kFixedHeaderPrefix = 12;
constexpr size_t kRetrievalHeaderLength = 24;

// What a file of a given length can hold under its header.
struct DataFileGeometry {
    uint64_t headerLength = 0;
    uint64_t recordLength = 0;
    uint64_t fileLength = 0;
    uint64_t recordsPresent = 0; // whole records after the header, whatever N says
    bool consistent = false;     // fileLength == header + N * record and N > 0

    // Records a reader may visit: min(N, records present).
    uint64_t readableRecords(int32_t count) const;
};
DataFileGeometry geometryOf(const DataFileHeader& header, uint64_t fileLength);

// Channel and frequency labels of the stored-file viewers: "%5.3f GHz (H)" below 10 GHz,
// "%5.2f GHz (H)" below 100 GHz, otherwise "%5.1f GHz (H)"; the frequency label drops
// the " (H)". H and V are used whatever the polarisation kind.
std::string frequencyLabel(float frequencyGHz);
std::string channelLabel(float frequencyGHz, bool secondPolarisation);

} // namespace kalto
