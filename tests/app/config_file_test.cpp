/*
 * Tests the host settings file: the byte codec field by field, loads that are partial or refused,
 * and saves that go through KALTO.CFG.TMP before KALTO.CFG changes. The codec tests work on byte
 * vectors only. The file tests use a fixture with a working tree and check the access log and the
 * open-file count. Forked children under a file size limit show what a save that dies or fails
 * halfway leaves behind.
 */
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "app/config_file.h"
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

namespace {
// Settings that differ from every default, with texts chosen so that field 18 lands on
// the odd offset 77.
HostConfig sampleConfig() {
    HostConfig c;
    c.dataDirectory = "D/";
    c.quicklookDirectory = "Q/";
    c.mdfDirectory = "M/";
    c.stationLocation = "St";
    c.temperatureUnit = 1;
    c.autoStore = 0;
    c.autoAscii = 1;
    c.autoConnect = 1;
    c.autoArchive = 0;
    c.archiveDaily = 0;
    c.latitude = 47.5f;
    c.longitude = -8.25f;
    c.autoConcat = 0;
    c.deleteHourFiles = 0;
    c.autoNetCdf = 1;
    c.archiveDelay = 2;
    c.interfaceLan = 1;
    // Every byte of this checksum differs, so reading it from a wrong offset would not give the
    // same number.
    c.userPasswordChecksum = 0x12345678;
    c.serialCableMode = 2;
    c.serialPort = 3;
    c.baudRate = 57600;
    c.skipCableCheck = 1;
    c.syncToGpsClock = 1;
    c.modelNumber = 6;
    c.pointingModelEnabled = 1;
    c.pointingAW = -2271;
    c.pointingAN = 264;
    c.pointingCA = -1549;
    c.pointingIE = -337;
    c.pointingIA = 1003;
    c.radiometerIp = 0x0700000A; // 10.0.0.7
    c.positionerRefElevation = 12.5f;
    c.positionerRefAzimuth = -180.0f;
    c.absCalElevation = -90.0f;
    c.absCalAzimuth = 270.0f;
    return c;
}

// Each group is one field in file order. A text is an int32 length that counts its trailing NUL,
// then the characters and the NUL. Numbers are little-endian int32 or IEEE floats. Fields 17 and
// 22 are single bytes, which puts field 18 at 77 and field 23 at 94, for 146 bytes in all.
const std::vector<uint8_t> kSampleBytes = {
    0x03, 0, 0, 0, 'D', '/', 0,              // 1 @0
    0x03, 0, 0, 0, 'Q', '/', 0,              // 2 @7
    0x03, 0, 0, 0, 'M', '/', 0,              // 3 @14
    0x03, 0, 0, 0, 'S', 't', 0,              // 4 @21
    1, 0, 0, 0,                              // 5 @28
    0, 0, 0, 0,                              // 6
    1, 0, 0, 0,                              // 7
    1, 0, 0, 0,                              // 8
    0, 0, 0, 0,                              // 9
    0, 0, 0, 0,                              // 10
    0x00, 0x00, 0x3E, 0x42,                  // 11: 47.5
    0x00, 0x00, 0x04, 0xC1,                  // 12: -8.25
    0, 0, 0, 0,                              // 13
    0, 0, 0, 0,                              // 14
    1, 0, 0, 0,                              // 15
    2, 0, 0, 0,                              // 16
    1,                                       // 17 @76: one byte
    0x78, 0x56, 0x34, 0x12,                  // 18 @77
    2, 0, 0, 0,                              // 19
    3, 0, 0, 0,                              // 20
    0x00, 0xE1, 0x00, 0x00,                  // 21: 57600
    1,                                       // 22 @93: one byte
    1, 0, 0, 0,                              // 23 @94
    6, 0, 0, 0,                              // 24
    1, 0, 0, 0,                              // 25
    0x21, 0xF7, 0xFF, 0xFF,                  // 26: -2271
    0x08, 0x01, 0x00, 0x00,                  // 27: 264
    0xF3, 0xF9, 0xFF, 0xFF,                  // 28: -1549
    0xAF, 0xFE, 0xFF, 0xFF,                  // 29: -337
    0xEB, 0x03, 0x00, 0x00,                  // 30: 1003
    10, 0, 0, 7,                             // 31: 10.0.0.7
    0x00, 0x00, 0x48, 0x41,                  // 32: 12.5
    0x00, 0x00, 0x34, 0xC3,                  // 33: -180
    0x00, 0x00, 0xB4, 0xC2,                  // 34: -90
    0x00, 0x00, 0x87, 0x43,                  // 35: 270
};

// Writes the declared length in host byte order, whatever the text's real size, and adds no NUL.
// Callers can then build length prefixes that do not match their text.
std::vector<uint8_t> counted(const std::string& text, int32_t length) {
    std::vector<uint8_t> out(4 + text.size());
    std::memcpy(out.data(), &length, 4);
    std::copy(text.begin(), text.end(), out.begin() + 4);
    return out;
}

// Compares through the encoder, so two configs count as equal when every encoded field matches
// byte for byte; floats are compared by their bits.
void expectSame(const HostConfig& a, const HostConfig& b) { EXPECT_EQ(encodeHostConfig(a), encodeHostConfig(b)); }
} // namespace

// The byte-exact match proves there is no alignment padding after the single-byte fields 17 and
// 22.
TEST(ConfigCodec, SampleEncodesFieldByFieldWithoutPadding) {
    EXPECT_EQ(encodeHostConfig(sampleConfig()), kSampleBytes);
}

TEST(ConfigCodec, SampleDecodesBitForBit) {
    // Defaults that differ from the sample show that every field was really overwritten by the
    // load.
    HostConfig loaded = HostConfig::defaultsFor("/w");
    const ConfigDecodeResult r = decodeHostConfig(kSampleBytes, loaded);
    EXPECT_TRUE(r.complete());
    EXPECT_FALSE(r.textRefused);
    expectSame(loaded, sampleConfig());
    EXPECT_EQ(loaded.userPasswordChecksum, 0x12345678); // read from the odd offset 77
    EXPECT_EQ(loaded.pointingCA, -1549);
    EXPECT_EQ(loaded.longitude, -8.25f);
}

TEST(ConfigCodec, DataDirectoryStartsTheFileAsCountedString) {
    HostConfig c = HostConfig::defaultsFor("/w");
    c.dataDirectory = "C:/D/";
    const std::vector<uint8_t> bytes = encodeHostConfig(c);
    const std::vector<uint8_t> start = {0x06, 0, 0, 0, 'C', ':', '/', 'D', '/', 0};
    ASSERT_GE(bytes.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin()));
}

TEST(ConfigCodec, DefaultsWithoutAFile) {
    const HostConfig c = HostConfig::defaultsFor("/home/op/run");
    EXPECT_EQ(c.dataDirectory, "/home/op/run/DATA/");
    EXPECT_EQ(c.quicklookDirectory, "/home/op/run/DATA/QUICKLOOKS/");
    EXPECT_EQ(c.mdfDirectory, "/home/op/run/MDF_MBF/");
    EXPECT_EQ(HostConfig::defaultsFor("/home/op/run/").dataDirectory, "/home/op/run/DATA/");
    EXPECT_EQ(c.stationLocation, "ORVEN Lindenfeld");
    const std::vector<uint8_t> bytes = encodeHostConfig(c);
    // The fixed part after the four texts: 29 int32/float fields and two single bytes.
    size_t texts = 0;
    for (const std::string* t : {&c.dataDirectory, &c.quicklookDirectory, &c.mdfDirectory, &c.stationLocation})
        texts += 4 + t->size() + 1;
    ASSERT_EQ(bytes.size(), texts + 29 * 4 + 2);
    const uint8_t ipAndAngles[] = {192, 168, 0, 1, 0, 0, 0, 0, 0, 0, 0x34, 0x43, 0, 0, 0xB4, 0xC2, 0, 0, 0x34, 0x43};
    EXPECT_TRUE(std::equal(std::begin(ipAndAngles), std::end(ipAndAngles), bytes.end() - 20));
}

TEST(ConfigCodec, FileEndingInFieldTwoLeavesFieldsTwoToThirtyFiveUnchanged) {
    const HostConfig before = HostConfig::defaultsFor("/w");
    HostConfig loaded = before;
    // The twelve bytes are field 1 (seven bytes) plus five bytes of field 2, its length and one
    // character. Only field 1 is applied.
    const std::vector<uint8_t> cut(kSampleBytes.begin(), kSampleBytes.begin() + 7 + 5);
    const ConfigDecodeResult r = decodeHostConfig(cut, loaded);
    EXPECT_EQ(r.fieldsRead, 1);
    EXPECT_FALSE(r.textRefused);
    EXPECT_EQ(loaded.dataDirectory, "D/");
    HostConfig expected = before;
    expected.dataDirectory = "D/";
    expectSame(loaded, expected);
}

TEST(ConfigCodec, FieldCutInTheMiddleKeepsItsPreviousValue) {
    const HostConfig before = HostConfig::defaultsFor("/w");
    HostConfig loaded = before;
    // Fields 1 to 17 take 77 bytes. The two extra bytes only start field 18, so field 18 and every
    // later field keep their defaults.
    const std::vector<uint8_t> cut(kSampleBytes.begin(), kSampleBytes.begin() + 79); // two bytes of field 18
    EXPECT_EQ(decodeHostConfig(cut, loaded).fieldsRead, 17);
    EXPECT_EQ(loaded.interfaceLan, 1);
    EXPECT_EQ(loaded.userPasswordChecksum, before.userPasswordChecksum);
    EXPECT_EQ(loaded.pointingAW, before.pointingAW);
}

TEST(ConfigCodec, TextFieldLengthsOutsideOneTo1020AreRefusedAndStopTheLoad) {
    const struct {
        int32_t length;
        bool refused;
    } cases[] = {{1020, false}, {1021, true}, {0, true}, {-5, true}, {0x7FFFFFFF, true}};
    for (const auto& c : cases) {
        // A valid length L gets L-1 characters and a NUL, so the prefix counts the NUL; 1020 gives
        // 1019 characters. A refused length gets three characters and no NUL. Fields 2 to 35
        // follow in both cases, so a refused text must stop the load before it reaches them.
        std::vector<uint8_t> bytes =
            counted(std::string(c.length > 0 && c.length <= 1020 ? c.length - 1 : 3, 'x'), c.length);
        if (c.length > 0 && c.length <= 1020) bytes.push_back(0);
        bytes.insert(bytes.end(), kSampleBytes.begin() + 7, kSampleBytes.end()); // fields 2..35
        HostConfig loaded = HostConfig::defaultsFor("/w");
        const HostConfig before = loaded;
        const ConfigDecodeResult r = decodeHostConfig(bytes, loaded);
        EXPECT_EQ(r.textRefused, c.refused) << c.length;
        if (c.refused) {
            // Nothing is assigned on refusal, not even field 1.
            EXPECT_EQ(r.fieldsRead, 0);
            expectSame(loaded, before);
        } else {
            EXPECT_TRUE(r.complete());
            EXPECT_EQ(loaded.dataDirectory, std::string(1019, 'x'));
            EXPECT_EQ(loaded.absCalAzimuth, 270.0f);
        }
    }
}

TEST(ConfigCodec, TextEndsAtItsNul) {
    // The length covers the 'c' after the NUL, but the stored text stops at the NUL. No fields
    // follow, so the load ends there.
    std::vector<uint8_t> bytes = counted(std::string("ab\0c", 4), 4);
    HostConfig loaded;
    decodeHostConfig(bytes, loaded);
    EXPECT_EQ(loaded.dataDirectory, "ab");
}

class ConfigFileTest : public FilesTest {
protected:
    // Builds the working tree below the fixture's temporary directory, so CONFIG/ exists before
    // each test runs.
    ConfigFileTest() : dirs(WorkDirs::below(dir.path())) { dirs.create(); }
    WorkDirs dirs;
};

TEST_F(ConfigFileTest, SaveThenLoadRestoresEveryField) {
    // The saved file must be exactly the sample bytes. Because interfaceLan is 1, loading it asks
    // for the LAN client to start.
    ASSERT_TRUE(saveConfig(files, dirs, sampleConfig()));
    const std::string bytes = readAll(dirs.config + "KALTO.CFG");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kSampleBytes);
    HostConfig loaded = HostConfig::defaultsFor(dirs.working);
    const ConfigLoadResult r = loadConfig(files, dirs, loaded);
    EXPECT_TRUE(r.fileFound);
    EXPECT_TRUE(r.fields.complete());
    EXPECT_TRUE(r.startLanClient);
    expectSame(loaded, sampleConfig());
    // Every file the save and load opened has been closed, and neither wrote to the access log.
    EXPECT_EQ(files.openFileCount(), 0);
    EXPECT_FALSE(logExists());
}

TEST_F(ConfigFileTest, SerialInterfaceDoesNotStartTheLanClient) {
    HostConfig c = sampleConfig();
    c.interfaceLan = 0;
    ASSERT_TRUE(saveConfig(files, dirs, c));
    HostConfig loaded;
    EXPECT_FALSE(loadConfig(files, dirs, loaded).startLanClient);
}

TEST_F(ConfigFileTest, MissingFileKeepsTheSettingsSilently) {
    HostConfig loaded = sampleConfig();
    // A missing file is not an error: the caller's values stay as they were and no log entry is
    // written.
    const ConfigLoadResult r = loadConfig(files, dirs, loaded);
    EXPECT_FALSE(r.fileFound);
    EXPECT_FALSE(r.startLanClient);
    expectSame(loaded, sampleConfig());
    EXPECT_FALSE(logExists());
}

TEST_F(ConfigFileTest, TruncatedFileLoadsWhatItHolds) {
    // Only the first twelve bytes of the sample: field 1 loads and field 2 keeps its default.
    writeAll(dirs.config + "KALTO.CFG", std::string(kSampleBytes.begin(), kSampleBytes.begin() + 12));
    HostConfig loaded = HostConfig::defaultsFor(dirs.working);
    const HostConfig before = loaded;
    const ConfigLoadResult r = loadConfig(files, dirs, loaded);
    EXPECT_TRUE(r.fileFound);
    EXPECT_EQ(r.fields.fieldsRead, 1);
    EXPECT_EQ(loaded.quicklookDirectory, before.quicklookDirectory);
    EXPECT_FALSE(logExists());
}

TEST_F(ConfigFileTest, TextThatLoadingWouldRefuseIsNotSaved) {
    ASSERT_TRUE(saveConfig(files, dirs, sampleConfig()));
    HostConfig c = sampleConfig();
    // 1020 characters plus the NUL need a length of 1021, one more than loading accepts. The save
    // is refused, and the file from the first save stays byte for byte.
    c.stationLocation = std::string(1020, 's');
    EXPECT_FALSE(saveConfig(files, dirs, c));
    const std::string bytes = readAll(dirs.config + "KALTO.CFG");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kSampleBytes);
}

TEST_F(ConfigFileTest, FailedSaveIsLoggedUnderItsRoutine) {
    // The gone directory is never created, so creating KALTO.CFG.TMP fails. The log entry names
    // that file, the error text and the routine.
    WorkDirs missing = WorkDirs::below(dir / "gone");
    EXPECT_FALSE(saveConfig(files, missing, sampleConfig()));
    EXPECT_NE(log().find("File: " + missing.config + "KALTO.CFG.TMP\r\nCreateFile Error Message (Code=3): "
                         "The system cannot find the path specified.\r\nRoutine: Files --> Files::Save_Config\r\n"),
              std::string::npos);
}

namespace {
// Runs a save in a child process whose files may grow to `limit` bytes. With the
// default action for SIGXFSZ the write beyond the limit kills the child in the middle of
// the save, as a crash or a power cut would; with the signal ignored the write fails.
// Returns the wait status; a child that survives exits 0 when the save reported failure.
int saveInChildLimitedTo(Files& files, const WorkDirs& dirs, const HostConfig& config, rlim_t limit,
                         bool killedByTheLimit) {
    const pid_t pid = fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, killedByTheLimit ? SIG_DFL : SIG_IGN);
        // Soft and hard limits are both set, so the child cannot raise the limit again.
        const rlimit r{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(2);
        // _exit skips the atexit handlers and the test framework teardown that belong to the
        // parent.
        _exit(saveConfig(files, dirs, config) ? 1 : 0);
    }
    int status = -1;
    // If waitpid fails, status keeps -1, which none of the WIF checks below accepts.
    waitpid(pid, &status, 0);
    return status;
}

HostConfig longerConfig() {
    HostConfig c = sampleConfig();
    // A 600-character station makes the file 744 bytes against the sample's 146. Half of it, 372
    // bytes, then cuts inside the station text, which runs from byte 25 to 624.
    c.stationLocation = std::string(600, 'L');
    return c;
}
} // namespace

TEST_F(ConfigFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    // The 146-byte save after the 744-byte one must leave exactly 146 bytes, so no tail of the
    // longer file survives.
    ASSERT_TRUE(saveConfig(files, dirs, longerConfig()));
    ASSERT_TRUE(saveConfig(files, dirs, sampleConfig()));
    const std::string bytes = readAll(dirs.config + "KALTO.CFG");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kSampleBytes);
    EXPECT_FALSE(pathExists(dirs.config + "KALTO.CFG.TMP"));
    EXPECT_EQ(files.openFileCount(), 0);
    EXPECT_FALSE(logExists());
}

TEST_F(ConfigFileTest, CrashHalfwayThroughASaveLeavesTheOldFileWholeAndLoadable) {
    ASSERT_TRUE(saveConfig(files, dirs, sampleConfig()));
    const size_t half = encodeHostConfig(longerConfig()).size() / 2;
    const int status = saveInChildLimitedTo(files, dirs, longerConfig(), half, true);
    // The child must die from the file size signal rather than exit.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    // The child died with half of the new settings written.
    EXPECT_EQ(readAll(dirs.config + "KALTO.CFG.TMP").size(), half);
    // The interrupted save has not changed KALTO.CFG.
    const std::string bytes = readAll(dirs.config + "KALTO.CFG");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kSampleBytes);
    HostConfig loaded = HostConfig::defaultsFor(dirs.working);
    EXPECT_TRUE(loadConfig(files, dirs, loaded).fields.complete());
    expectSame(loaded, sampleConfig());
    // The next save overwrites the leftover and completes.
    ASSERT_TRUE(saveConfig(files, dirs, longerConfig()));
    HostConfig again = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, again);
    expectSame(again, longerConfig());
    EXPECT_FALSE(pathExists(dirs.config + "KALTO.CFG.TMP"));
}

TEST_F(ConfigFileTest, FailedWriteDuringASaveKeepsTheOldFileAndRemovesTheTemporaryOne) {
    ASSERT_TRUE(saveConfig(files, dirs, sampleConfig()));
    const size_t half = encodeHostConfig(longerConfig()).size() / 2;
    // With SIGXFSZ ignored, the write past 372 bytes returns an error instead of ending the child,
    // so saveConfig sees the failure.
    const int status = saveInChildLimitedTo(files, dirs, longerConfig(), half, false);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0); // the save reported its failure
    // The failed save removes its partial temporary file and keeps the old file.
    EXPECT_FALSE(pathExists(dirs.config + "KALTO.CFG.TMP"));
    const std::string bytes = readAll(dirs.config + "KALTO.CFG");
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), kSampleBytes);
    EXPECT_NE(log().find("WriteFile Error Message (Code=223): "), std::string::npos);
}
