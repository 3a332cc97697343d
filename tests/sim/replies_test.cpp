/*
 * Checks reply bytes for the radiometer's commands by sending framed requests to a `Radiometer`
 * and reading what `handle` returns. The `Replies` fixture builds a radiometer from world settings
 * with `make`, and each `ask` frames a request as coming from localhost. Most tests decode fields
 * with `ByteReader` or compare lengths against field-by-field sums. A world that needs to be moved
 * or inspected is reached through `withWorld`. The last test checks the password checksum on its
 * own.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "protocol/command_codes.h"
#include "common/byte_reader.h"
#include "batch_bytes.h"
#include "protocol/password_checksum.h"
#include "radiometer.h"
#include "protocol/request_framing.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
constexpr uint32_t kLocalhost = 0x0100007F;

class Replies : public ::testing::Test {
protected:
    // A request that does not frame completely is reported but still handled. `atReal` becomes the
    // request's receive time.
    std::vector<uint8_t> ask(const std::vector<uint8_t>& bytes, double atReal = 0) {
        auto f = frameRequest(bytes);
        EXPECT_EQ(f.status, ParseStatus::Complete) << f.problem;
        f.request.client = kLocalhost;
        f.request.receivedAt = atReal;
        return radiometer->handle(f.request).reply;
    }
    std::vector<uint8_t> ask(uint8_t code, const std::vector<uint8_t>& payload = {}) {
        return ask(request(code, 0, payload));
    }
    // Replaces any earlier radiometer, so one test can try several configurations over the same
    // file tree.
    void make(WorldSettings s) { radiometer = std::make_unique<Radiometer>(s, AccessSettings{}); }

    TempDir files;
    std::unique_ptr<Radiometer> radiometer;
};

// Bytes of the status values both status replies carry: time, GPS clock update, position
// fix, environment, pressure, rain, positioner, receivers, disk, and the optional blocks.
size_t statusBytes(int n, bool fix, bool positioner) {
    // For example, six receivers with no fix and no positioner give 20 + 2 + 54 + 4 = 80 bytes.
    return 5 * 4 + 1 + 1 + 9 * n + 4 + (fix ? 8 : 0) + (positioner ? 8 : 0);
}
}

TEST_F(Replies, ElevationAzimuthAreTwoFloatsBehindTheCode) {
    make(worldSettings(files.path()));
    ByteWriter target;
    target.f32(90.0f).f32(180.0f);
    ask(POSI_GOTO_ELAZ, target.bytes());
    radiometer->withWorld([](World& w) { w.advanceTo(w.now() + 120, false); });
    const auto reply = ask(GET_EL_AZ);
    // The position is read 120 s after the goto, and the floats 90 and 180 come back
    // little-endian.
    const std::vector<uint8_t> expected = {GET_EL_AZ, 0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x34, 0x43};
    EXPECT_EQ(reply, expected);
}

TEST_F(Replies, StatusBlockLengthFollowsTheFixAndPositionerFlags) {
    struct Case {
        GpsSetting gps;
        bool positioner;
        int receivers;
    };
    const Case cases[] = {{GpsSetting::NoFix, false, 6}, {GpsSetting::Fix, false, 2},
                          {GpsSetting::Absent, true, 8}, {GpsSetting::Fix, true, 1}};
    for (const auto& c : cases) {
        auto s = worldSettings(files.path());
        s.instrument.gps = c.gps;
        s.instrument.positionerPresent = c.positioner;
        s.instrument.frequencies.assign(c.receivers, 23.8f);
        make(s);
        const auto reply = ask(GET_GROUP_INFO);
        // Only `Fix` adds the 8 position bytes. `NoFix` and `Absent` differ only in the
        // GPS-present byte checked below.
        const bool fix = c.gps == GpsSetting::Fix;
        // code, time, GPS present, clock update, fix, environment, pressure, rain, positioner,
        // receivers, disk, mode
        EXPECT_EQ(reply.size(), 1 + 1 + 1 + statusBytes(c.receivers, fix, c.positioner)) << c.receivers;
        // Cross-checks the helper against an explicit sum, 29 + 9n bytes, which is 83 for six
        // receivers.
        if (!fix && !c.positioner) {
            EXPECT_EQ(reply.size(), 1u + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 9 * c.receivers + 4 + 1);
        }
        ByteReader r(reply);
        r.skip(1);
        EXPECT_EQ(*r.i32(), static_cast<int32_t>(kMorning));
        EXPECT_EQ(*r.u8(), c.gps == GpsSetting::Absent ? 0 : 1);
        EXPECT_EQ(reply.back(), kStandby);
    }
}

// The status reports what the sensors read through the coefficients the radiometer holds,
// so new coefficients from the sensor page show in the temperatures and the pressure.
TEST_F(Replies, StatusReadingsFollowTheSensorCoefficients) {
    make(worldSettings(files.path()));
    radiometer->withWorld([](World& w) {
        const StatusSnapshot before = w.status();
        w.sensors.environmentOffset = 0.1f;  // +10 K at 100 K/V
        w.sensors.pressureGain = 500;        // twice the sensor's 250 hPa/V
        w.sensors.receiverOffset[0] = -0.05f; // -5 K
        const StatusSnapshot after = w.status();
        EXPECT_NEAR(after.environment - before.environment, 10.0f, 1e-3f);
        EXPECT_NEAR(after.pressure, 2 * before.pressure, 1e-2f);
        EXPECT_NEAR(after.temperature[0] - before.temperature[0], -5.0f, 1e-3f);
        EXPECT_EQ(after.temperature[1], before.temperature[1]);
    });
}

TEST_F(Replies, MeasurementDataWithoutSamplesHasTheDocumentedLength) {
    auto s = worldSettings(files.path());
    s.instrument.gps = GpsSetting::NoFix;
    s.instrument.positionerPresent = false;
    for (int n : {1, 6, 8}) {
        s.instrument.frequencies.assign(n, 10.65f);
        make(s);
        const auto reply = ask(SEND_MEAS_DATA);
        // The sum is 42 + 9n bytes: 51, 96 and 114 for 1, 6 and 8 channels.
        EXPECT_EQ(reply.size(), 1u + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 4 * n + 4 * n + n + 4 + 4 + 4 + 1 + 5) << n;
        EXPECT_EQ(reply[5], kStandby) << "the mode follows the time";
    }
}

TEST_F(Replies, IdentityLaysOutChannelModelNameDrivesAndPasswordState) {
    auto s = worldSettings(files.path());
    s.instrument.frequencies = {23.84f, 31.4f};
    s.instrument.name = "R1";
    s.instrument.model = 2;
    s.instrument.circular = true;
    s.instrument.gps = GpsSetting::NoFix;
    s.instrument.uncalibratedReceivers = 2;
    make(s);
    const auto reply = ask(IDENTITY);
    ByteReader r(reply);
    EXPECT_EQ(*r.u8(), IDENTITY);
    EXPECT_EQ(*r.u8(), 2);
    EXPECT_EQ(*r.i32(), 2);
    EXPECT_EQ(*r.f32(), 23.84f);
    EXPECT_EQ(*r.f32(), 31.4f);
    // With the second of two receivers set as uncalibrated, this count is 1.
    EXPECT_EQ(*r.i32(), 1) << "receiver 2 has no absolute calibration";
    r.skip(4);                                        // reserved
    EXPECT_EQ(*r.i32(), static_cast<int32_t>(kMorning));
    EXPECT_EQ(*r.u8(), 1);                            // circular
    EXPECT_EQ(*r.fixedText(3), "R1");
    EXPECT_NEAR(*r.f32(), 8.02f, 1e-6);
    EXPECT_EQ(*r.u8(), 1);                            // GPS present
    r.skip(4);                                        // clock update
    EXPECT_EQ(*r.i32(), 0) << "no fix: no position follows";
    r.skip(4 + 4 + 1);                                // environment, pressure, rain
    EXPECT_EQ(*r.u8(), 1);                            // main controller
    EXPECT_EQ(*r.u8(), 1);                            // positioner
    r.skip(8);                                        // azimuth, elevation
    // The six positioner parameters a fresh world reports when none have been stored.
    for (int32_t p : {80, 70, 70, 200, 180, 180}) EXPECT_EQ(*r.i32(), p);
    r.skip(2 * 4 + 2 * 4 + 2 + 4);                    // receivers, disk
    const std::vector<uint8_t> configuration = {2, 1, 2, 2, 0}; // GPS, noise delay, overhead, filter, PC
    for (uint8_t c : configuration) EXPECT_EQ(*r.u8(), c);
    EXPECT_EQ(*r.u8(), kStandby);
    EXPECT_EQ(*r.i32(), 0);
    EXPECT_EQ(*r.i32(), 2);
    EXPECT_EQ(*r.countedString(10), "C:\\");
    EXPECT_EQ(*r.countedString(10), "D:\\");
    EXPECT_EQ(*r.u8(), 0);
    EXPECT_EQ(*r.i32(), passwordChecksum("KALTOADMIN"));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST_F(Replies, ConfigurationStoredInItsOrderComesBackInIdentityOrder) {
    make(worldSettings(files.path()));
    ByteWriter positions;
    // Stored in the order noise delay, PC, GPS, filter, overhead, and reported in the order GPS,
    // noise delay, overhead, filter, PC. So 5, 1, 0, 4, 8 comes back as 0, 5, 8, 4, 1.
    for (int32_t p : {5, 1, 0, 4, 8}) positions.i32(p); // noise delay, PC, GPS, filter, overhead
    ask(STORE_RAD_CONFIG, positions.bytes());
    const auto reply = ask(IDENTITY);
    // The five bytes sit right before mode, mode value, drive count, 2 drives, flag, AMPW.
    const size_t at = reply.size() - (5 + 1 + 4 + 4 + 2 * 8 + 1 + 4);
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + at, reply.begin() + at + 5), (std::vector<uint8_t>{0, 5, 8, 4, 1}));
}

TEST_F(Replies, PositionerParametersComeBackInTheOrderStored) {
    make(worldSettings(files.path()));
    ByteWriter p;
    for (int32_t v : {55, 66, 77, 155, 166, 177}) p.i32(v);
    ask(STORE_POSI_PARS, p.bytes());
    const auto reply = ask(LOAD_POSI_PARS);
    // Reply code, one more byte, then six 32-bit values.
    ASSERT_EQ(reply.size(), 1u + 1 + 24);
    ByteReader r(reply);
    r.skip(2);
    for (int32_t v : {55, 66, 77, 155, 166, 177}) EXPECT_EQ(*r.i32(), v);
}

TEST_F(Replies, SetServerAddressesReportsWhatChanged) {
    make(worldSettings(files.path()));
    radiometer->withWorld([](World& w) {
        w.network = {0x0100A8C0, 0x00FFFFFF, 0x0100A8C0, 7777};
    });
    // The same values as the stored network setting: the address stored as a little-endian word
    // lays out as C0 A8 00 01, and port 7777 is 0x1E61 sent high byte first.
    const std::vector<uint8_t> same = {0xC0, 0xA8, 0, 1, 255, 255, 255, 0, 0xC0, 0xA8, 0, 1, 0x1E, 0x61};
    EXPECT_EQ(ask(SET_SERVER_IPS, same), (std::vector<uint8_t>{SET_SERVER_IPS, 0, 0, 0, 0}));
    const std::vector<uint8_t> newAddressAndPort = {0xC0, 0xA8, 0, 2, 255, 255, 255, 0, 0xC0, 0xA8, 0, 1, 0x1E, 0x62};
    // This request differs from the stored setting in the last address byte and the port, and the
    // reply's second byte changes from 0 to 9.
    EXPECT_EQ(ask(SET_SERVER_IPS, newAddressAndPort), (std::vector<uint8_t>{SET_SERVER_IPS, 9, 0, 0, 0}));
    const auto reply = ask(GET_SERVER_IPS);
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 1, reply.end()), newAddressAndPort);
}

TEST_F(Replies, RecoveryAndCalibrationParametersAreKept) {
    make(worldSettings(files.path()));
    // A fresh radiometer starts with recovery off, and each set or clear is reflected in the next
    // status.
    EXPECT_EQ(ask(SEND_RECOV_STAT), (std::vector<uint8_t>{SEND_RECOV_STAT, 0}));
    ask(SET_RECOVERY);
    EXPECT_EQ(ask(SEND_RECOV_STAT), (std::vector<uint8_t>{SEND_RECOV_STAT, 1}));
    ask(CLEAR_RECOVERY);
    EXPECT_EQ(ask(SEND_RECOV_STAT), (std::vector<uint8_t>{SEND_RECOV_STAT, 0}));
    ByteWriter pars;
    pars.i32(25).i32(45);
    ask(SEND_CAL_PARS, pars.bytes());
    // Both parameters are echoed back as little-endian 32-bit integers.
    EXPECT_EQ(ask(READ_CAL_PARS), (std::vector<uint8_t>{READ_CAL_PARS, 25, 0, 0, 0, 45, 0, 0, 0}));
}

TEST_F(Replies, ReplyLengthsFollowTheChannelCount) {
    auto s = worldSettings(files.path());
    s.instrument.frequencies = {22.235f, 23.035f, 23.835f};
    make(s);
    const int n = 3;
    struct Case {
        uint8_t code;
        size_t length;
    };
    const Case cases[] = {
        {GET_SENS_VOLTS, 1 + 4 * (n + 2)},           {LOAD_CAL_CORRS, 1 + 4 * 4 * n},
        {LOAD_ND_CORRS, 1 + 4 * 2 * n},              {GET_CHAN_VOLTS, 1 + 4 * (3 * n + 2)},
        {LOAD_SENS_CAL, 1 + 32 + 8 * n + 16},        {GET_NDDS_STATUS, 9},
        {SEND_ABSCAL_STAT, 25},                      {SEND_ABSCAL_RES, 49},
        {GET_SKD_TIMING, 10},                        {GET_ALL_CALS, 1 + 40 + 4 + 60 * n},
        {GET_AZEL_ADJ_DAT, 14},                      {GET_AZI_OFFSET, 5},
        {SEND_RECOV_STAT, 2},                        {GET_PW_STATUS, 10},
        {GET_SERVER_IPS, 15},                        {START_MEAS, 1}, // the code alone
    };
    // With n = 3, for example, `GET_SENS_VOLTS` is 1 + 4 × 5 = 21 bytes and `GET_ALL_CALS` is 1 +
    // 40 + 4 + 180 = 225 bytes.
    for (const auto& c : cases) EXPECT_EQ(ask(c.code).size(), c.length) << int(c.code);
}

TEST_F(Replies, HistoryEntryAndCurrentCalibrationAreSixtyByteRecords) {
    make(worldSettings(files.path()));
    ByteWriter receiver;
    receiver.i32(2);
    const auto list = ask(GET_REC_HIST_DAT, receiver.bytes());
    ByteReader r(list);
    r.skip(1);
    const int32_t k = *r.i32();
    ASSERT_GT(k, 0);
    // The list holds a count followed by an 8-byte type and time pair per entry.
    EXPECT_EQ(list.size(), 1u + 4 + 8 * k);
    ByteWriter entry;
    entry.i32(2).i32(k - 1);
    const auto record = ask(GET_CAL_HIST, entry.bytes());
    ASSERT_EQ(record.size(), 61u);
    // Skips to the last pair, which must match the type and time at offsets 1 and 5 of that
    // entry's 61-byte record.
    r.skip(8 * (k - 1));
    const int32_t type = *r.i32(), time = *r.i32();
    int32_t recordType, recordTime;
    std::memcpy(&recordType, record.data() + 1, 4);
    std::memcpy(&recordTime, record.data() + 5, 4);
    EXPECT_EQ(recordType, type);
    EXPECT_EQ(recordTime, time);

    ByteWriter outside;
    // Index k is one past the last entry.
    outside.i32(2).i32(k);
    const auto none = ask(GET_CAL_HIST, outside.bytes());
    ASSERT_EQ(none.size(), 61u);
    EXPECT_EQ(std::vector<uint8_t>(none.begin() + 1, none.end()), std::vector<uint8_t>(60, 0))
        << "an entry beyond the list is an empty record of type 0";
}

TEST_F(Replies, RebootKeepsARunningBatchOnlyInRecoveryMode) {
    make(worldSettings(files.path()));
    for (bool recovery : {false, true}) {
        // The same radiometer runs both rounds. The first round shows the batch is dropped when
        // recovery is off.
        ask(recovery ? SET_RECOVERY : CLEAR_RECOVERY);
        ask(TRANSFER_MBF, batchBytes(1, {DefinitionBytes{}}, {"A.MDF"}));
        ask(REBOOT_RAD_PC);
        EXPECT_EQ(ask(GET_GROUP_INFO).back(), kHalted) << "nothing is measured while it is down";
        // Only a restart brings the instrument back from `kHalted`. It then resumes the batch if
        // recovery is on and stays in standby if not.
        radiometer->restart();
        EXPECT_EQ(ask(GET_GROUP_INFO).back(), recovery ? kMeasuring : kStandby) << recovery;
    }
}

TEST(PasswordChecksum, WeightsEachCharacterByTheSquareOfItsPosition) {
    EXPECT_EQ(passwordChecksum(""), 0);
    EXPECT_EQ(passwordChecksum("A"), 65);
    // Positions start at 1: 65 × 1 + 66 × 4 = 329. Lower case gives the same sum, so letters are
    // upper-cased first.
    EXPECT_EQ(passwordChecksum("AB"), 329);
    EXPECT_EQ(passwordChecksum("ab"), 329);
    EXPECT_EQ(passwordChecksum("halcyonDrifter"), static_cast<int32_t>(0x8FFFFFFF));
    // Long texts wrap around in 32 bits instead of overflowing.
    const std::string longText(5000, '\xFF');
    uint32_t sum = 0;
    // Done in unsigned arithmetic so the expected value wraps modulo 2^32 the same way the
    // checksum does.
    for (uint32_t i = 1; i <= 5000; ++i) sum += i * i * 0x9Fu; // 0xFF upper-cases to 0x9F
    EXPECT_EQ(passwordChecksum(longText), static_cast<int32_t>(sum));
}
