/*
 * Builds byte images of BRT, TRK and HKD files with ByteWriter and writes them into a temporary
 * directory that exists only for one test. btFile and hkdFile write a header (type code, record
 * count, frequency count, the frequencies) and then each record in file order. brtRecords and
 * hkRecords make predictable record sequences, one second apart, to feed them. TempDir creates its
 * directory when constructed and deletes it, with every file that write() put there, when
 * destroyed.
 */
#pragma once
// Byte images of stored BRT, TRK and HKD files for the viewer tests, and a temporary
// directory to put them in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "common/byte_writer.h"

namespace kalto::test {

// The first word of each image tells the file types apart, and btFile also uses kTrkCode to choose
// the TRK record layout.
constexpr int32_t kBrtCode = 0x31F0A672;
constexpr int32_t kTrkCode = 0x0054EFE9;
constexpr int32_t kHkdCode = 0x052A2A5F;

struct BtRecord {
    int32_t time = 0;
    std::vector<float> temperatures; // 2n (BRT) or 200n (TRK)
    float elevation = 0;
    float azimuth = 0;
};

// A TRK record puts elevation and azimuth before the temperatures; any other code puts them after.
// Counts are taken from the vectors and never compared with temperatures.size(). Example: BRT, 2
// frequencies, 1 record with 4 temperatures: 12 header + 8 frequencies + 8 minimum/maximum + (4 +
// 16 + 8) = 56 bytes.
inline std::vector<uint8_t> btFile(int32_t code, const std::vector<float>& frequencies, float minimum,
                                   float maximum, const std::vector<BtRecord>& records) {
    ByteWriter w;
    w.i32(code).i32(int32_t(records.size())).i32(int32_t(frequencies.size()));
    for (float f : frequencies) w.f32(f);
    w.f32(minimum).f32(maximum);
    for (const BtRecord& r : records) {
        w.i32(r.time);
        if (code == kTrkCode) {
            w.f32(r.elevation).f32(r.azimuth);
            for (float t : r.temperatures) w.f32(t);
        } else {
            for (float t : r.temperatures) w.f32(t);
            w.f32(r.elevation).f32(r.azimuth);
        }
    }
    return w.take();
}

// The defaults let a test set only the fields it cares about; receivers and stabilities hold one
// value per frequency.
struct HkRecord {
    int32_t time = 0;
    float environment = 290;
    std::vector<float> receivers;   // n
    std::vector<float> stabilities; // n
    float pressure = 1013;
    float rain = 0;
    float extra = 0;
};

// The header is like btFile's but has no minimum or maximum. Each record takes 4 + 4 + 8n + 12
// bytes, which is 28 for n = 1.
inline std::vector<uint8_t> hkdFile(const std::vector<float>& frequencies, const std::vector<HkRecord>& records) {
    ByteWriter w;
    w.i32(kHkdCode).i32(int32_t(records.size())).i32(int32_t(frequencies.size()));
    for (float f : frequencies) w.f32(f);
    for (const HkRecord& r : records) {
        w.i32(r.time).f32(r.environment);
        for (float v : r.receivers) w.f32(v);
        for (float v : r.stabilities) w.f32(v);
        w.f32(r.pressure).f32(r.rain).f32(r.extra);
    }
    return w.take();
}

// BRT records one second apart from `start`, channel c following its own slow wave.
inline std::vector<BtRecord> brtRecords(uint32_t n, int32_t start, uint32_t count) {
    std::vector<BtRecord> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        out[i].time = start + int32_t(i);
        // Channel c stays within 20 + 10c to 32 + 10c, so curves never cross. Example: i = 1, c =
        // 2 gives 20 + 20 + 9 = 49.
        for (uint32_t c = 0; c < 2 * n; ++c) out[i].temperatures.push_back(20.0f + 10.0f * c + float((i * 7 + c) % 13));
        // Elevation runs from -90 to 89 and then wraps: record 200 gives 200 % 180 - 90 = -70.
        // Azimuth rises 3 degrees per record modulo 360.
        out[i].elevation = float(int(i) % 180 - 90);
        out[i].azimuth = float((i * 3) % 360);
    }
    return out;
}

inline std::vector<HkRecord> hkRecords(uint32_t n, int32_t start, uint32_t count) {
    std::vector<HkRecord> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        HkRecord& r = out[i];
        r.time = start + int32_t(i);
        // Environment cycles through 280..290, receivers step 0.1 over a cycle of 5, stabilities
        // cycle 0..0.03 shifted by k, and pressure cycles 1000..1006.
        r.environment = 280.0f + float(i % 11);
        for (uint32_t k = 0; k < n; ++k) {
            r.receivers.push_back(300.0f + float(k) + float(i % 5) * 0.1f);
            r.stabilities.push_back(0.01f * float((i + k) % 4));
        }
        r.pressure = 1000.0f + float(i % 7);
        // Rain is 0 for records 0-9, 1 for 10-19, and so on; record 25 gives (25 / 10) % 2 = 0.
        r.rain = (i / 10) % 2 ? 1.0f : 0.0f;
    }
    return out;
}

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the trailing XXXXXX in place, so it needs the string's writable buffer,
        // and afterwards pattern holds the created name.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto-viewers-XXXXXX").string();
        // The trailing slash lets write() and the tests join names by plain concatenation. If
        // mkdtemp fails, path_ stays empty and the destructor removes nothing.
        path_ = ::mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing out of a destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string full = path_ + name;
        // The unnamed ofstream is destroyed at the end of this statement, so the file is closed
        // and flushed before its path is returned.
        std::ofstream(full, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return full;
    }

private:
    std::string path_;
};

} // namespace kalto::test
