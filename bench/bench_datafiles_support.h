/*
 * Builds synthetic binary data files in memory with ByteWriter and writes them to scratch folders:
 * brightness (BRT), housekeeping (HKD) and tracking (TRK) layouts. Every file starts with its kind
 * code, the record count, the channel count and one float per frequency; BRT and TRK then add two
 * floats. day() makes one day of each kind once per program and removes its folder at exit.
 */
#pragma once
// Data files for the data file benchmarks: one day of one-second samples, 7 frequencies.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"

namespace kalto::bench {

// Seven frequencies give 14 channels per BRT record, two per frequency.
inline const std::vector<float> kFrequencies = {22.24f, 23.04f, 23.84f, 25.44f, 26.24f, 27.84f, 31.40f};

// mkdtemp replaces the X's in place and creates the folder; the result ends with "/" so names can
// be appended.
inline std::string scratchDirectory() {
    char pattern[] = "/tmp/kalto-bench-XXXXXX";
    return std::string(mkdtemp(pattern)) + "/";
}

inline void removeTree(const std::string& dir) { std::system(("rm -rf '" + dir + "'").c_str()); }

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Brightness temperatures that wander like real ones (different digits on every line).
inline std::vector<uint8_t> brtFile(int32_t start, int records) {
    // Header is 12 + 28 + 8 = 48 bytes; each record is a timestamp, 14 channel floats and two more
    // floats, 4 + 64 = 68 bytes.
    ByteWriter w;
    w.i32(kCodeBRT).i32(records).i32(int32_t(kFrequencies.size()));
    for (float f : kFrequencies) w.f32(f);
    w.f32(12.0f).f32(295.0f);
    for (int i = 0; i < records; ++i) {
        w.i32(start + i);
        // For record 1, channel 0: 12 + 37 × 0.0137 = 12.5069; each channel stays within 13.7
        // above 12 + 20c.
        for (size_t c = 0; c < 2 * kFrequencies.size(); ++c) w.f32(12.0f + float(c) * 20.0f + float((i * 37 + c * 11) % 1000) * 0.0137f);
        // The first value falls from 90 to 45.5 over 90 records; the second climbs from 0 to 359.9
        // over 3600 records.
        w.f32(90.0f - float(i % 90) * 0.5f).f32(float(i % 3600) * 0.1f);
    }
    return w.take();
}

// Tracking files: per record the angles and 100 sub-samples of every channel.
inline std::vector<uint8_t> trkFile(int32_t start, int records) {
    ByteWriter w;
    w.i32(kCodeTRK).i32(records).i32(int32_t(kFrequencies.size()));
    for (float f : kFrequencies) w.f32(f);
    w.f32(12.0f).f32(295.0f);
    for (int i = 0; i < records; ++i) {
        w.i32(start + i).f32(45.0f + float(i % 90) * 0.25f).f32(float(i % 3600) * 0.1f);
        // Each record carries 100 × 14 floats after its timestamp and two floats, 5612 bytes in
        // all.
        for (int k = 0; k < 100; ++k)
            for (size_t c = 0; c < 2 * kFrequencies.size(); ++c)
                w.f32(12.0f + float(c) * 20.0f + float((i * 37 + k * 13 + c * 11) % 1000) * 0.0137f);
    }
    return w.take();
}

// No extra header floats here: header 40 bytes, record 4 + 18 × 4 = 76 bytes.
inline std::vector<uint8_t> hkdFile(int32_t start, int records) {
    ByteWriter w;
    w.i32(kCodeHKD).i32(records).i32(int32_t(kFrequencies.size()));
    for (float f : kFrequencies) w.f32(f);
    for (int i = 0; i < records; ++i) {
        w.i32(start + i);
        w.f32(288.0f + float(i % 500) * 0.01f);
        for (size_t c = 0; c < kFrequencies.size(); ++c) w.f32(303.0f + float((i + c) % 100) * 0.003f);
        for (size_t c = 0; c < kFrequencies.size(); ++c) w.f32(0.01f + float((i * 7 + c) % 50) * 0.0007f);
        // The middle value flips between 0 and 1 every 3600 records.
        w.f32(1013.25f - float(i % 300) * 0.01f).f32(float(i / 3600 % 2)).f32(1.0f);
    }
    return w.take();
}

// One day of one-second data in a scratch folder, made once per benchmark program:
// "day.BRT" and "day.HKD" with 86,400 records, "day.TRK" with 864 blocks.
constexpr int kDayRecords = 86400;
// 864 tracking records with 100 sub-samples each cover the same 86,400 samples.
constexpr int kDayTrackRecords = kDayRecords / 100;

struct DayFiles {
    std::string dir = scratchDirectory();
    DayFiles() {
        const int32_t start = encodeTimestamp(CalendarTime{2024, 5, 6, 0, 0, 0});
        writeFile(dir + "day.BRT", brtFile(start, kDayRecords));
        writeFile(dir + "day.HKD", hkdFile(start, kDayRecords));
        writeFile(dir + "day.TRK", trkFile(start, kDayTrackRecords));
    }
    ~DayFiles() { removeTree(dir); }
};

// Built on the first call, so only programs that use it pay for writing the files.
inline DayFiles& day() {
    static DayFiles files;
    return files;
}

} // namespace kalto::bench
