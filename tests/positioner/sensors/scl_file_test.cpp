/*
 * Checks the sensor calibration files. loadScl and parseScl decide the kind from the leading magic
 * and read that kind's flags and coefficients. storeScl writes edited contents back into an
 * existing file, and sclReport turns contents into label and value rows for display. The fixture
 * gives every test its own temporary directory, points the Files object's log directory at it and
 * removes it afterwards. Test images are built byte by byte with ByteWriter, so each expectation
 * can name the exact bytes that may change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "positioner/sensors/scl_file.h"
#include "positioner/sensors/scl_report.h"

namespace kalto {
namespace {

namespace fs = std::filesystem;

class SclFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and separate tests from sharing or
        // deleting each other's files.
        dir_ = fs::temp_directory_path() / ("kalto_scl_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        files_.setLogDirectory(dir_.string() + "/");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // closed and flushed before the returned path is loaded.
    std::string write(const char* name, const std::vector<uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::vector<uint8_t> read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    Files files_;
};

// A receiver file: the magic, 64 bytes of its own, flag, offset and gain, and a tail.
std::vector<uint8_t> receiverFile() {
    ByteWriter w;
    w.i32(kSclReceiverMagic);
    // The image is 100 bytes: the magic, 64 bytes at 4..67, the three fields at 68..79 and a
    // 20-byte tail. The varying filler makes any stray write visible in the store test's
    // byte-by-byte comparison.
    for (int i = 0; i < 64; ++i) w.u8(static_cast<uint8_t>(0xA0 + i % 16));
    w.i32(1).f32(0.466f).f32(200.0f);
    for (int i = 0; i < 20; ++i) w.u8(0x5A);
    return w.take();
}

std::vector<uint8_t> environmentFile() {
    ByteWriter w;
    // The image is 36 bytes: the magic, then the environment and pressure flags. After them come
    // the environment offset and gain and the pressure offset and gain (0.1, 100, 0.2, 250), which
    // together are the 24 bytes a store may rewrite, and then an 8-byte tail.
    w.i32(kSclEnvironmentMagic).i32(1).i32(0).f32(0.1f).f32(100.0f).f32(0.2f).f32(250.0f);
    for (int i = 0; i < 8; ++i) w.u8(0x33);
    return w.take();
}

TEST_F(SclFiles, BothKindsAreReadByTheirMagic) {
    const SclLoad receiver = loadScl(files_, write("R1.SCL", receiverFile()));
    ASSERT_EQ(receiver.result, SclRead::Loaded);
    EXPECT_EQ(receiver.contents.kind, SclKind::Receiver);
    EXPECT_EQ(receiver.contents.receiverFlag, 1);
    // The floats are compared exactly, so the coefficients must come back bit for bit as written.
    EXPECT_EQ(receiver.contents.receiverOffset, 0.466f);
    EXPECT_EQ(receiver.contents.receiverGain, 200.0f);

    const SclLoad environment = loadScl(files_, write("ENV.SCL", environmentFile()));
    ASSERT_EQ(environment.result, SclRead::Loaded);
    EXPECT_EQ(environment.contents.kind, SclKind::Environment);
    EXPECT_EQ(environment.contents.environmentFlag, 1);
    EXPECT_EQ(environment.contents.pressureFlag, 0);
    EXPECT_EQ(environment.contents.environmentGain, 100.0f);
    EXPECT_EQ(environment.contents.pressureOffset, 0.2f);
}

TEST_F(SclFiles, OtherMagicsAndShortFilesAreNotSensorCalibrationFiles) {
    std::vector<uint8_t> wrong = environmentFile();
    wrong[0] = 0xFA; // 0x2834D9FA
    EXPECT_EQ(loadScl(files_, write("WRONG.SCL", wrong)).result, SclRead::NotScl);
    std::vector<uint8_t> shortReceiver = receiverFile();
    // Cutting to 76 bytes keeps the magic, flag and offset but drops the gain, so a file that ends
    // inside its fields is reported as NotScl.
    shortReceiver.resize(76);
    EXPECT_EQ(parseScl(shortReceiver).result, SclRead::NotScl);
    EXPECT_EQ(parseScl({}).result, SclRead::NotScl);
    // A file that cannot be opened also reports NotScl, not a separate error.
    EXPECT_EQ(loadScl(files_, (dir_ / "MISSING.SCL").string()).result, SclRead::NotScl);
}

TEST_F(SclFiles, StoringWritesOnlyTheFieldsOfTheKind) {
    // Every field of both kinds is changed. Even so, only the 12 or 24 bytes of the loaded kind
    // may differ afterwards, and the length must stay the same.
    for (bool receiver : {true, false}) {
        const std::vector<uint8_t> before = receiver ? receiverFile() : environmentFile();
        // Both passes use the same name, and the truncating write makes the second pass start from
        // the environment image.
        const std::string path = write("STORE.SCL", before);
        SclLoad load = loadScl(files_, path);
        ASSERT_EQ(load.result, SclRead::Loaded);
        SclContents c = load.contents;
        c.receiverFlag = 0;
        c.receiverOffset = -0.25f;
        c.receiverGain = 180.5f;
        c.environmentFlag = 0;
        c.pressureFlag = 1;
        c.environmentOffset = 0.75f;
        c.pressureGain = 245.0f;
        ASSERT_TRUE(storeScl(files_, path, c));
        const std::vector<uint8_t> after = read(path);
        ASSERT_EQ(after.size(), before.size());
        const size_t from = receiver ? kSclReceiverFields : kSclEnvironmentFields;
        const size_t to = from + (receiver ? 12 : 24);
        for (size_t i = 0; i < after.size(); ++i) {
            if (i >= from && i < to) continue;
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
        const SclLoad again = loadScl(files_, path);
        if (receiver) {
            EXPECT_EQ(again.contents.receiverFlag, 0);
            EXPECT_EQ(again.contents.receiverOffset, -0.25f);
            EXPECT_EQ(again.contents.receiverGain, 180.5f);
        } else {
            EXPECT_EQ(again.contents.pressureFlag, 1);
            EXPECT_EQ(again.contents.environmentOffset, 0.75f);
            EXPECT_EQ(again.contents.pressureGain, 245.0f);
            // environmentGain was never edited, so reading 100 here shows that the stored value
            // came from the loaded contents.
            EXPECT_EQ(again.contents.environmentGain, 100.0f);
        }
    }
}

TEST_F(SclFiles, AFileThatIsGoneIsNotCreated) {
    const std::string path = (dir_ / "GONE.SCL").string();
    // storeScl only rewrites files that exist: for a missing path it returns false and leaves no
    // file behind.
    EXPECT_FALSE(storeScl(files_, path, SclContents{}));
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
} // namespace kalto

namespace kalto {
namespace {

TEST(SclReport, WhatThePageShowsOfEachKind) {
    // With the kind left at its default, the report gives the four receiver rows.
    SclContents receiver;
    receiver.receiverFlag = 1;
    receiver.receiverOffset = 0.466f;
    receiver.receiverGain = 200.0f;
    const auto r = sclReport(receiver);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].second, "receiver temperature sensor");
    EXPECT_EQ(r[1].second, "calibrated");
    EXPECT_EQ(r[2].second, " 0.466 V");
    // The offset shows three decimals with a volt unit and the gain two decimals, both after a
    // leading space.
    EXPECT_EQ(r[3].second, " 200.00");
    SclContents environment;
    environment.kind = SclKind::Environment;
    environment.pressureGain = 250.0f;
    const auto e = sclReport(environment);
    ASSERT_EQ(e.size(), 7u);
    // pressureFlag is left at its default, so row 2 reads not calibrated.
    EXPECT_EQ(e[2], (std::pair<std::string, std::string>{"Pressure", "not calibrated"}));
    EXPECT_EQ(e[6].second, " 250.00");
}

} // namespace
} // namespace kalto
