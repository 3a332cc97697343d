/*
 * Checks VLT files of recorded monitor data. vltImage writes a monitor's samples together with the
 * integration position and receiver frequencies. parseVlt reads current or older images back into
 * a monitor and a VltHeader, and refuses out-of-bounds or short input without touching the
 * monitor. storeVlt and loadVlt do the same through the Files layer, and the listing helpers turn
 * a parsed file into header lines and CSV rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "positioner/voltages/voltage_monitor.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/vlt_listing.h"

namespace kalto {
namespace {

namespace fs = std::filesystem;

// Fills a monitor with samples whose channel c holds c + 0.001 * sample, so any swapped channel or
// sample shows, then marks the chart as recorded.
void record(VoltageMonitor& m, int receivers, int samples) {
    m.reset();
    std::vector<float> r(static_cast<size_t>(monitorChannelsOf(receivers)));
    for (int s = 0; s < samples; ++s) {
        for (size_t c = 0; c < r.size(); ++c) r[c] = 0.001f * static_cast<float>(s) + static_cast<float>(c);
        m.addReading(r);
    }
    m.setChartState(ChartState::Recorded);
}

TEST(VltFile, NamesGetTheExtensionUnlessTheyEndExactlyWithIt) {
    EXPECT_EQ(vltFileName("C:\\DATA\\RUN1"), "C:\\DATA\\RUN1.VLT");
    EXPECT_EQ(vltFileName("RUN1.VLT"), "RUN1.VLT");
    // Only the exact upper-case .VLT suffix counts.
    EXPECT_EQ(vltFileName("run1.vlt"), "run1.vlt.VLT");
}

TEST(VltFile, CurrentVersionRoundTripsValueForValue) {
    VoltageMonitor written;
    record(written, 4, 37);
    const std::vector<float> frequencies{22.235f, 23.035f, 31.4f, 90.0f};
    const std::vector<uint8_t> image = vltImage(written, 3, frequencies);
    // The image is 16 header bytes (magic, samples, position, receivers), four frequencies as 16
    // bytes, then 15 floats per sample: the 14 channel values for four receivers and the time.
    EXPECT_EQ(image.size(), 16u + 16u + 37u * 15u * 4u);

    VoltageMonitor loaded;
    // The target already holds six receivers and five samples, and parsing must replace all of it.
    record(loaded, 6, 5);
    VltHeader header;
    ASSERT_TRUE(parseVlt(image, loaded, header));
    EXPECT_TRUE(header.current);
    EXPECT_EQ(header.receivers, 4);
    EXPECT_EQ(header.frequencies, frequencies);
    EXPECT_EQ(header.integrationPosition, 3);
    EXPECT_EQ(loaded.samples(), 37);
    EXPECT_EQ(loaded.chartState(), ChartState::FromFile);
    EXPECT_EQ(loaded.elapsedSeconds(), 37);
    for (int s = 0; s < 37; ++s) {
        for (int c = 0; c < 14; ++c) ASSERT_EQ(loaded.value(c, s), written.value(c, s));
        ASSERT_EQ(loaded.time(s), written.time(s));
    }
}

TEST(VltFile, OlderVersionHoldsFourteenValuesPerSample) {
    ByteWriter w;
    // Older images have the magic, sample count and position, then 14 values and the time per
    // sample, with no receiver count or frequencies.
    w.i32(kVltOldMagic).i32(2).i32(1);
    for (int s = 0; s < 2; ++s) {
        for (int c = 0; c < 14; ++c) w.f32(static_cast<float>(10 * s + c));
        w.f32(static_cast<float>(2 * (s + 1)));
    }
    VoltageMonitor m;
    VltHeader header;
    ASSERT_TRUE(parseVlt(w.bytes(), m, header));
    EXPECT_FALSE(header.current);
    EXPECT_TRUE(header.frequencies.empty());
    EXPECT_EQ(header.integrationPosition, 1);
    EXPECT_EQ(m.samples(), 2);
    // Sample 1's channel 13 is 10 + 13, and its time is 2 * 2.
    EXPECT_EQ(m.value(13, 1), 23.0f);
    EXPECT_EQ(m.time(1), 4.0f);
}

// A sample time from a file is outside data: one no recording can reach loads, and the
// elapsed time it would give counts as 0 (casting it was undefined).
TEST(VltFile, ImpossibleSampleTimesLoadWithoutAnElapsedTime) {
    for (const float last : {std::nanf(""), -4.1e34f, 3.0e38f, 3.5e9f, 2147483648.0f, -1.0f}) {
        ByteWriter w;
        w.i32(kVltOldMagic).i32(1).i32(1);
        for (int c = 0; c < 14; ++c) w.f32(static_cast<float>(c));
        w.f32(last);
        VoltageMonitor m;
        VltHeader header;
        ASSERT_TRUE(parseVlt(w.bytes(), m, header)) << last;
        EXPECT_EQ(m.samples(), 1);
        EXPECT_EQ(m.elapsedSeconds(), 0) << last;
    }
}

TEST(VltFile, FilesBeyondTheBoundsOrShorterThanAnnouncedAreRefused) {
    VoltageMonitor source;
    record(source, 2, 3);
    const std::vector<float> frequencies{22.0f, 31.0f};
    const std::vector<uint8_t> good = vltImage(source, 0, frequencies);
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
    };
    // Each case overwrites one header field in host byte order: a bad magic, more than 100000
    // samples, negative samples, more samples than the bytes hold, position 7, 9 receivers, or
    // none.
    for (const Case& c : {Case{"magic", 0, 0x15957E5B}, Case{"samples", 4, 100001}, Case{"negative samples", 4, -1},
                          Case{"more samples than bytes", 4, 4}, Case{"position", 8, 7}, Case{"receivers", 12, 9},
                          Case{"no receivers", 12, 0}}) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.at, &c.value, 4);
        VoltageMonitor m;
        record(m, 1, 2);
        VltHeader header;
        EXPECT_FALSE(parseVlt(bad, m, header)) << c.what;
        // A refused file leaves the monitor as it was: two samples, still marked as recorded.
        EXPECT_EQ(m.samples(), 2) << c.what;
        EXPECT_EQ(m.chartState(), ChartState::Recorded) << c.what;
    }
    // Cutting the image at any point, in steps of 7 bytes, must also be refused.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        VoltageMonitor m;
        VltHeader header;
        EXPECT_FALSE(parseVlt(std::span(good).first(cut), m, header)) << cut;
    }
}

TEST(VltFile, StoredAndLoadedThroughTheFileLayer) {
    // The process id keeps parallel runs apart.
    const fs::path dir = fs::temp_directory_path() / ("kalto_vlt_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Files files(dir.string() + "/");
    VoltageMonitor source;
    record(source, 1, 10);
    const std::vector<float> frequencies{1.41f};
    const std::string path = (dir / vltFileName("RUN1")).string();
    ASSERT_TRUE(storeVlt(files, path, source, 2, frequencies));
    VoltageMonitor m;
    VltHeader header;
    ASSERT_TRUE(loadVlt(files, path, m, header));
    EXPECT_EQ(m.samples(), 10);
    EXPECT_EQ(m.value(4, 9), source.value(4, 9));
    // A missing file gives false.
    EXPECT_FALSE(loadVlt(files, (dir / "NONE.VLT").string(), m, header));
    fs::remove_all(dir);
}

} // namespace
} // namespace kalto

namespace kalto {
namespace {

TEST(VltListing, HeaderAndRowsInTheFilesOrder) {
    VoltageMonitor m;
    record(m, 2, 2);
    VltHeader header;
    ASSERT_TRUE(parseVlt(vltImage(m, 4, std::vector<float>{22.235f, 31.4f}), m, header));
    // Position 4 is listed as 20 sec.
    EXPECT_EQ(vltHeaderLines(header),
              (std::vector<std::string>{"Version: current (0x15957E5C)", "Samples: 2",
                                        "Integration time: position 4 (20 sec)", "Receivers: 2",
                                        "Frequencies: 22.235 31.400 GHz"}));
    EXPECT_EQ(vltCsvHeader(2), "seconds,V1h,V1v,V2h,V2v,T1,T2,Tenv,P");
    // Sample 1 starts with its time, 2, then each value with enough digits to read back the same
    // float: 0.001f prints as 0.00100000005.
    EXPECT_EQ(vltCsvLine(m, 1, 2), "2,0.00100000005,1.00100005,2.00099993,3.00099993,4.00099993,5.00099993,6.00099993,7.00099993");
    header.current = false;
    header.frequencies.clear();
    // An older header without frequencies lists them as not recorded.
    EXPECT_EQ(vltHeaderLines(header)[4], "Frequencies: not recorded");
}

} // namespace
} // namespace kalto
