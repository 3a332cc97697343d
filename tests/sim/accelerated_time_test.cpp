/*
 * Drives a Radiometer whose simulated clock runs 3600 times faster than real time and checks the
 * measurement data a polling host fetches from it. The fixture frames each request with a fixed
 * client address and a real receive time and passes it to handle. readMeasurementData then walks
 * the reply bytes field by field, keeping only the reply time, the mode, the file base name and
 * the brightness and housekeeping sample times. Each test first sends GET_GROUP_INFO to start the
 * clock, then transfers a one-definition batch, then polls every half second.
 */
#include <gtest/gtest.h>
#include <optional>
#include "batch_bytes.h"
#include "common/byte_reader.h"
#include "protocol/command_codes.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
// What a measurement-data reply says, read the way the layout prescribes (no GPS fix, no
// positioner, n receivers, no sky-tip result).
struct MeasurementReply {
    int32_t time = 0;
    uint8_t mode = 0;
    std::optional<std::string> baseName;
    std::optional<int32_t> brtTime, hkdTime;
};

// Expects the layout for n receivers with no GPS fix, no positioner and no tracking block. Each
// optional block starts with a flag byte and is parsed only when that flag is nonzero. The reader
// must end exactly on the last byte, so a field of the wrong size fails the final checks.
MeasurementReply readMeasurementData(const std::vector<uint8_t>& bytes, int n) {
    MeasurementReply m;
    ByteReader r(bytes);
    EXPECT_EQ(*r.u8(), SEND_MEAS_DATA);
    m.time = *r.i32();
    m.mode = *r.u8();
    r.skip(4);
    EXPECT_EQ(*r.i32(), 0); // no fix
    r.skip(4 + 4 + 1);
    EXPECT_EQ(*r.u8(), 0); // no positioner
    r.skip(9 * n + 4 + 4 + 4);
    // A file notice: fixed fields, then a count of null-terminated definition names, then the base
    // name of the new data file.
    if (*r.u8()) {
        r.skip(6 * 4);
        const int32_t names = *r.i32();
        for (int i = 0; i < names; ++i)
            while (*r.u8() != 0) {}
        r.skip(4);
        std::string base;
        for (uint8_t c; (c = *r.u8()) != 0;) base.push_back(static_cast<char>(c));
        m.baseName = base;
    }
    if (*r.u8()) {
        m.brtTime = *r.i32();
        // Two values per receiver plus two more, 4 bytes each: 24 bytes for n = 2.
        r.skip(4 * (2 * n + 2));
    }
    EXPECT_EQ(*r.u8(), 0); // no tracking block
    if (*r.u8()) {
        m.hkdTime = *r.i32();
        // Two values per receiver plus four more: 32 bytes for n = 2.
        r.skip(4 * (2 * n + 4));
    }
    r.skip(1);
    EXPECT_EQ(*r.u8(), 0);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    return m;
}

class AcceleratedTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Two frequencies are configured, which is why poll reads replies with n = 2.
        auto s = worldSettings(files.path(), 3600);
        s.instrument.gps = GpsSetting::NoFix;
        s.instrument.positionerPresent = false;
        s.instrument.frequencies = {23.8f, 31.4f};
        radiometer = std::make_unique<Radiometer>(s, AccessSettings{});
    }
    std::vector<uint8_t> ask(const std::vector<uint8_t>& bytes, double real) {
        auto f = frameRequest(bytes);
        EXPECT_EQ(f.status, ParseStatus::Complete) << f.problem;
        // Every request comes from the same client, so the single client slot never refuses one.
        f.request.client = 0x0100007F;
        f.request.receivedAt = real;
        return radiometer->handle(f.request).reply;
    }
    void transfer(const DefinitionBytes& d, double real) {
        ask(request(TRANSFER_MBF, 0, batchBytes(1, {d}, {"FAST.MDF"})), real);
    }
    MeasurementReply poll(double real) { return readMeasurementData(ask(request(SEND_MEAS_DATA), real), 2); }

    TempDir files;
    std::unique_ptr<Radiometer> radiometer;
};

// Zenith pointing, with 10 s brightness and 60 s housekeeping integration; runWithoutHost decides
// whether the clock waits for the host.
DefinitionBytes everyTenSeconds(int32_t runWithoutHost) {
    DefinitionBytes d;
    d.elevation = 90;
    d.brtSeconds = 10;
    d.hkdSeconds = 60;
    d.runWithoutHost = runWithoutHost;
    return d;
}
}

TEST_F(AcceleratedTime, MeasurementKeepsPaceWithItsHostAndLosesNoSample) {
    ask(request(GET_GROUP_INFO), 0); // the clock starts with the first contact
    transfer(everyTenSeconds(0), 0.1);
    std::vector<int32_t> brt;
    MeasurementReply last;
    // At 3600 times, each half-second poll would be 1800 simulated seconds, or 180 samples, if the
    // clock did not wait.
    for (int k = 1; k <= 200; ++k) {
        last = poll(0.1 + 0.5 * k); // the host's poll every 500 ms
        EXPECT_EQ(last.mode, kMeasuring);
        if (last.brtTime) brt.push_back(*last.brtTime);
    }
    // Up to five of the 200 polls may come back without a sample.
    ASSERT_GE(brt.size(), 195u) << "one sample per poll while the radiometer waits for its host";
    // Consecutive samples are exactly one integration apart, so none was skipped while the clock
    // waited.
    for (size_t k = 1; k < brt.size(); ++k) ASSERT_EQ(brt[k] - brt[k - 1], 10) << k;
    // 100 real seconds at 3600 times would be 100 hours; the clock waited for the host instead.
    EXPECT_LT(last.time - brt.front(), 10 * static_cast<int32_t>(brt.size()) + 120);
    // The reply time never falls behind the newest sample it delivers.
    EXPECT_GE(last.time, brt.back());
}

TEST_F(AcceleratedTime, MeasurementRunningWithoutHostFollowsTheClockAndDropsWhatIsNotFetched) {
    ask(request(GET_GROUP_INFO), 0);
    transfer(everyTenSeconds(1), 0.1);
    MeasurementReply first = poll(0.6);
    std::vector<int32_t> brt;
    MeasurementReply last;
    for (int k = 2; k <= 40; ++k) {
        last = poll(0.1 + 0.5 * k);
        if (last.brtTime) brt.push_back(*last.brtTime);
    }
    // 38 polls half a second apart at 3600 times make 68400 simulated seconds; 10 s of slack
    // absorbs rounding.
    EXPECT_GT(last.time - first.time, 3600 * 0.5 * 38 - 10) << "simulated time ran at full speed";
    ASSERT_GE(brt.size(), 2u);
    // With nothing dropped, the span would be 10 s times the number of gaps, which is below 10
    // times the count. A larger span proves samples were lost between polls.
    EXPECT_GT(brt.back() - brt.front(), 10 * static_cast<int32_t>(brt.size())) << "samples were dropped";
}

TEST_F(AcceleratedTime, UnlimitedMeasurementNamesHourlyFilesOnTheSimulatedClock) {
    ask(request(GET_GROUP_INFO), 0);
    auto d = everyTenSeconds(0);
    // One-minute samples: each poll fetches one, so 200 polls cover 200 simulated minutes and
    // cross three hour boundaries.
    d.brtSeconds = 60;
    transfer(d, 0.1);
    std::vector<std::string> names;
    // Only replies that open a new data file carry a base name.
    for (int k = 1; k <= 200; ++k)
        if (auto reply = poll(0.1 + 0.5 * k); reply.baseName) names.push_back(*reply.baseName);
    // 200 polls fetch 200 one-minute samples: the hours 10, 11, 12 and 13 of 6 May 2024.
    EXPECT_EQ(names, (std::vector<std::string>{"24050610", "24050611", "24050612", "24050613"}));
}
