#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "positioner/voltages/voltage_monitor.h"
#include "positioner/voltages/vlt_file.h"

namespace kalto {
namespace {

namespace fs = std::filesystem;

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
    EXPECT_EQ(vltFileName("run1.vlt"), "run1.vlt.VLT");
}

TEST(VltFile, CurrentVersionRoundTripsValueForValue) {
    VoltageMonitor written;
    record(written, 4, 37);
    const std::vector<float> frequencies{22.235f, 23.035f, 31.4f, 90.0f};
    const std::vector<uint8_t> image = vltImage(written, 3, frequencies);
    EXPECT_EQ(image.size(), 16u + 16u + 37u * 15u * 4u);

    VoltageMonitor loaded;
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
    EXPECT_EQ(m.value(13, 1), 23.0f);
    EXPECT_EQ(m.time(1), 4.0f);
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
    for (const Case& c : {Case{"magic", 0, 0x15957E5B}, Case{"samples", 4, 100001}, Case{"negative samples", 4, -1},
                          Case{"more samples than bytes", 4, 4}, Case{"position", 8, 7}, Case{"receivers", 12, 9},
                          Case{"no receivers", 12, 0}}) {
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.at, &c.value, 4);
        VoltageMonitor m;
        record(m, 1, 2);
        VltHeader header;
        EXPECT_FALSE(parseVlt(bad, m, header)) << c.what;
        EXPECT_EQ(m.samples(), 2) << c.what;
        EXPECT_EQ(m.chartState(), ChartState::Recorded) << c.what;
    }
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        VoltageMonitor m;
        VltHeader header;
        EXPECT_FALSE(parseVlt(std::span(good).first(cut), m, header)) << cut;
    }
}

TEST(VltFile, StoredAndLoadedThroughTheFileLayer) {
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
    EXPECT_FALSE(loadVlt(files, (dir / "NONE.VLT").string(), m, header));
    fs::remove_all(dir);
}

} // namespace
} // namespace kalto
