#pragma once
// Scratch directories and byte-level data file fixtures for the data file tests.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "common/timestamp.h"
#include "datafiles/file_layouts.h"

namespace kalto::test {

class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/kalto-datafiles-XXXXXX";
        path_ = std::string(mkdtemp(pattern)) + "/";
    }
    ~ScratchDir() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
inline bool exists(const std::string& path) { return std::ifstream(path).good(); }

inline int32_t stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return encodeTimestamp(CalendarTime{y, mo, d, h, mi, s});
}

// A data file image: header fields, then records given as time plus float values
// (for TRK the values begin with the two angles).
struct FileImage {
    DataFileKind kind = DataFileKind::BRT;
    std::vector<float> frequencies;
    float minimum = kFreshMinimum;
    float maximum = kFreshMaximum;
    int32_t timeReference = 1;
    int32_t algorithm = 0;
    std::vector<std::pair<int32_t, std::vector<float>>> records;
    int32_t countOverride = -1; // write this N instead of the record count

    std::vector<uint8_t> bytes() const {
        const DataFileLayout& l = *layoutForKind(kind);
        ByteWriter w;
        w.i32(l.code).i32(countOverride >= 0 ? countOverride : int32_t(records.size()));
        if (l.hasFrequencies) {
            w.i32(int32_t(frequencies.size()));
            for (float f : frequencies) w.f32(f);
            if (l.hasExtremes) w.f32(minimum).f32(maximum);
        } else {
            w.f32(minimum).f32(maximum).i32(timeReference).i32(algorithm);
        }
        for (const auto& [t, values] : records) {
            w.i32(t);
            for (float v : values) w.f32(v);
        }
        return w.take();
    }
    void write(const std::string& path) const { writeBytes(path, bytes()); }
};

// A BRT record of n frequencies whose temperatures are base, base+1, ...
inline std::vector<float> brtValues(size_t n, float base, float elevation = 90.0f, float azimuth = 180.0f) {
    std::vector<float> v;
    for (size_t i = 0; i < 2 * n; ++i) v.push_back(base + float(i));
    v.push_back(elevation);
    v.push_back(azimuth);
    return v;
}

// An hourly BRT file of `records` one-second samples starting at `start`.
inline FileImage hourlyBrt(int32_t start, int records, std::vector<float> frequencies, float base = 250.0f) {
    FileImage f;
    f.kind = DataFileKind::BRT;
    f.frequencies = std::move(frequencies);
    for (int i = 0; i < records; ++i) f.records.push_back({start + i, brtValues(f.frequencies.size(), base + i % 10)});
    f.minimum = base;
    f.maximum = base + 9 + float(2 * f.frequencies.size() - 1);
    return f;
}

} // namespace kalto::test
