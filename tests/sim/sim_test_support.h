/*
 * Helpers shared by the simulator tests: a temporary directory for the radiometer's drives, a
 * fixed start time, world settings built from the two, and builders for raw request bytes and
 * NUL-terminated texts.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "radiometer.h"

namespace kalto::sim::test {

// A private directory for the radiometer's drives, removed when the test ends.
class TempDir {
public:
    // mkdtemp replaces the trailing XXXXXX inside the buffer it is given, so pattern has to be a
    // writable string, and the created name is what path_ holds.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto-sim-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload of remove_all keeps the destructor from throwing when removal
        // fails.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// 2024-05-06 10:00:00 UTC as radiometer time.
constexpr double kMorning = 736682400;

inline WorldSettings worldSettings(const std::filesystem::path& files, double speed = 1) {
    WorldSettings s;
    s.filesRoot = files;
    s.startTime = kMorning;
    s.speed = speed;
    // With RainSetting::Never the instrument reports no rain unless a test changes this setting.
    s.instrument.rain = RainSetting::Never;
    return s;
}

// Request bytes: code, user checksum, payload.
inline std::vector<uint8_t> request(uint8_t code, int32_t checksum = 0, const std::vector<uint8_t>& payload = {}) {
    ByteWriter w;
    // Code byte, then the checksum as 4 bytes, so an empty payload gives a 5-byte request.
    w.u8(code).i32(checksum);
    w.raw(payload.data(), payload.size());
    return w.take();
}

inline std::vector<uint8_t> text(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    // The NUL is part of the text on the wire, so "A.TXT" becomes 6 bytes.
    b.push_back(0);
    return b;
}

} // namespace kalto::sim::test
