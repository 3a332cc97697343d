/*
 * Builds a scratch working tree with TEMP, DATA and LOG directories and a LiveStorage wired to
 * that tree's files, temporary data files, live charts and a fixed clock. It also gives helpers
 * that read stored files back byte by byte. SetUp gives the storage its settings and frequencies,
 * and collects each file the storage reports as stored into `stored`. Tests write images into TEMP
 * or DATA, call the storage, and then check the sorted directory listings and the decoded images.
 */
#pragma once
// A working tree (TEMP, DATA, LOG) with the live storage, its rings and a fixed host
// clock, and readers of the stored files.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include "common/clock.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/storage/live_storage.h"
#include "datafiles/test_support.h"

namespace kalto::test {

// Returns the bare file names in dir, sorted so tests can compare them with a literal vector in
// alphabetical order. A directory that does not exist gives an empty list instead of throwing.
inline std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(dir)) return names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Header and records of a stored file, by its bytes.
struct StoredImage {
    DataFileHeader header;
    uint64_t length = 0;
    std::vector<int32_t> times;
    std::vector<std::vector<float>> values; // the values after the time, per record

    // If the header does not decode, only `length` is set and there are no times or values.
    // Otherwise the records are cut from the bytes after the header. Each record is a 4-byte time
    // followed by (recordLength - 4) / 4 floats.
    explicit StoredImage(const std::string& path) {
        const auto bytes = readBytes(path);
        length = bytes.size();
        auto decoded = decodeDataFileHeader(bytes, bytes.size());
        if (!decoded.ok()) return;
        header = decoded.header;
        const uint64_t hl = header.headerLength(), rl = header.recordLength();
        // The loop only takes a record if all of it fits, so a partial record at the end of the
        // file is left out.
        for (uint64_t at = hl; at + rl <= bytes.size(); at += rl) {
            int32_t t;
            std::memcpy(&t, bytes.data() + at, 4);
            times.push_back(t);
            std::vector<float> v((rl - 4) / 4);
            std::memcpy(v.data(), bytes.data() + at + 4, rl - 4);
            values.push_back(std::move(v));
        }
    }
    // True only if the header has a layout and the file ends exactly after `count` records. For
    // example, BRT with two frequencies has a 28-byte header and 28-byte records, so a count of 3
    // needs 28 + 3 * 28 = 112 bytes. Both a missing record and an extra tail make this false.
    bool exactlyCounted() const {
        return header.layout && length == header.headerLength() + uint64_t(header.count) * header.recordLength();
    }
};

class StorageTest : public ::testing::Test {
protected:
    // The directories must exist before any test writes an image into them. The listener keeps
    // each StoredFile so tests can count how many files the storage reported.
    void SetUp() override {
        for (const char* d : {"TEMP", "DATA", "LOG"}) std::filesystem::create_directories(root / d);
        storage.setSettings(settings());
        storage.setFrequencies(frequencies);
        storage.setStoredListener([this](const StoredFile& f) { stored.push_back(f); });
        clock.set(CalendarTime{2024, 5, 6, 7, 8, 9});
    }
    // The data and temp paths end in a slash, the same form the members below pass to Files and
    // TempDataFiles.
    StorageSettings settings(bool autoAscii = false) const {
        StorageSettings s;
        s.dirs.data = root / "DATA/";
        s.dirs.temp = root / "TEMP/";
        s.autoAscii = autoAscii;
        return s;
    }
    std::string temp(const std::string& name) const { return root / ("TEMP/" + name); }
    std::string data(const std::string& name) const { return root / ("DATA/" + name); }
    std::vector<std::string> tempNames() const { return namesIn(root / "TEMP"); }
    std::vector<std::string> dataNames() const { return namesIn(root / "DATA"); }

    // With the two fixture frequencies, brt gives four temperatures plus elevation and azimuth,
    // and hkd gives 2 * 2 + 4 = 8 values all equal to base.
    std::vector<float> brt(float base) const { return brtValues(frequencies.size(), base); }
    std::vector<float> hkd(float base) const { return std::vector<float>(2 * frequencies.size() + 4, base); }
    // The TRK value count depends on the layout and on the number of frequencies, so it is looked
    // up instead of being computed here.
    std::vector<float> trk(float base) const {
        return std::vector<float>(sampleValueCount(*layoutForKind(DataFileKind::TRK)).at(uint32_t(frequencies.size())),
                                  base);
    }

    // Members are built in declaration order, so root exists before files and tempFiles take paths
    // under it. storage comes last because it holds files, tempFiles, charts and clock.
    ScratchDir root;
    std::vector<float> frequencies{22.235f, 31.4f};
    Files files{root / "LOG/"};
    TempDataFiles tempFiles{files, root / "TEMP/"};
    LiveCharts charts;
    FixedClock clock;
    LiveStorage storage{files, tempFiles, &charts, &clock};
    std::vector<StoredFile> stored;
};

} // namespace kalto::test
