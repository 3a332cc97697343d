/*
 * Checks how decodeReply reads SEND_MEAS_DATA replies and what the link's handlers store, queue
 * and show when a fake radiometer sends them. The decode tests build bytes with ByteWriter or
 * measurementReply and pass DecodeContext with n, the count the layout scales by, then read the
 * ReplyFit and the MeasurementDataReply. The handler tests use a responder that returns a prepared
 * measurement, calibration replies or the code alone. They let IDENTITY run first, since status
 * fields such as gpsPresent come from it, and then check the snapshot, the operating mode and the
 * request codes.
 */
#include <gtest/gtest.h>
#include "link/command_codes.h"
#include "link/fake_radiometer.h"
#include "link/lan_frame.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;

TEST(MeasurementData, LengthWithoutBlocksFollowsTheFormula) {
    // For n from 1 to 8, a reply with every optional block absent must have exactly the length
    // below and decode as Complete.
    for (int n = 1; n <= 8; ++n) {
        ByteWriter w;
        w.u8(SEND_MEAS_DATA).i32(1).u8(1).i32(0).i32(0).f32(290).f32(1000).u8(0).u8(0);
        // 9n zero bytes in the layout measurementReply uses: n four-byte temperatures, n four-byte
        // stabilities and n one-byte states.
        for (int i = 0; i < 4 * n + 4 * n + n; ++i) w.u8(0);
        // Disk 100, trigger wait and trigger time, then six zero flags: information, brt, trk,
        // hkd, sky-tip running and sky-tip result.
        w.i32(100).i32(0).i32(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0);
        const Bytes bytes = w.take();
        // For n = 2: 24 fixed bytes + 18 + 12 + 1 + 5 = 60.
        EXPECT_EQ(bytes.size(), static_cast<size_t>(1 + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 4 * n + 4 * n + n + 4 + 4 + 4 + 1 + 5));
        const auto decoded = decodeReply(SEND_MEAS_DATA, bytes, DecodeContext{n});
        ASSERT_EQ(decoded.fit, ReplyFit::Complete) << n;
        const auto& m = std::get<MeasurementDataReply>(decoded.reply);
        EXPECT_FALSE(m.information || m.brt || m.trk || m.hkd || m.skyTip);
        EXPECT_EQ(m.status.diskMb, 100);
    }
}

TEST(MeasurementData, TrkCountsAreKelvinTimesTwenty) {
    test::MeasurementFixture f;
    f.trk.assign(400, 0);
    // 5860 / 20 gives 293.0 K and the largest count 65535 / 20 gives 3276.75 K; a zero count stays
    // 0 K.
    f.trk[0] = 5860;
    f.trk[1] = 65535;
    const auto decoded = decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2});
    ASSERT_EQ(decoded.fit, ReplyFit::Complete);
    const auto& trk = *std::get<MeasurementDataReply>(decoded.reply).trk;
    EXPECT_FLOAT_EQ(trk.kelvin[0], 293.0f);
    EXPECT_FLOAT_EQ(trk.kelvin[1], 3276.75f);
    EXPECT_FLOAT_EQ(trk.kelvin[2], 0.0f);
}

TEST(MeasurementData, MoreThanAHundredMdfNamesAreRefused) {
    test::MeasurementFixture f;
    f.mdfNames.assign(101, "X.MDF");
    // 101 names are refused while exactly 100 decode, so the limit is inclusive at 100.
    EXPECT_EQ(decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2}).fit, ReplyFit::Refused);
    f.mdfNames.assign(100, "X.MDF");
    EXPECT_EQ(decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2}).fit, ReplyFit::Complete);
}

TEST(MeasurementData, OverlongMdfNameIsRefused) {
    test::MeasurementFixture f;
    // One 300-character name is enough for the whole reply to be refused.
    f.mdfNames = {std::string(300, 'A')};
    EXPECT_EQ(decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2}).fit, ReplyFit::Refused);
}

TEST(MeasurementData, SkyTipWithTwentyAirmassPointsIsRefused) {
    test::MeasurementFixture f;
    // Every channel has a nonzero status, so all fits are written; 19 airmass points decode and 20
    // are refused.
    f.skyTipStatus = {2, 2, 2, 2};
    f.airmassPoints = 19;
    EXPECT_EQ(decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2}).fit, ReplyFit::Complete);
    f.airmassPoints = 20;
    EXPECT_EQ(decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2}).fit, ReplyFit::Refused);
}

TEST(MeasurementData, FitsOnlyForChannelsWithAStatus) {
    test::MeasurementFixture f;
    // With all statuses zero the fixture writes no fit, and the decoded fit list must be empty.
    f.skyTipStatus = {0, 0, 0, 0};
    const auto decoded = decodeReply(SEND_MEAS_DATA, test::measurementReply(f), DecodeContext{2});
    ASSERT_EQ(decoded.fit, ReplyFit::Complete);
    EXPECT_TRUE(std::get<MeasurementDataReply>(decoded.reply).skyTip->fits.empty());
}

// Against a fake radiometer: what the handlers store and queue.
std::vector<Bytes> radiometer(const Bytes& request, const Bytes& measurement) {
    switch (request[0]) {
    case IDENTITY: return {test::identityReply({})};
    case SEND_MEAS_DATA: return {measurement};
    case SEND_ABSCAL_STAT: {
        ByteWriter w;
        // The second integer, 6, is the calibration phase that makes the link queue
        // SEND_ABSCAL_RES.
        w.u8(SEND_ABSCAL_STAT).i32(10).i32(6).f32(0).f32(0).f32(0).f32(0);
        return {w.take()};
    }
    case SEND_ABSCAL_RES: {
        ByteWriter w;
        w.u8(SEND_ABSCAL_RES);
        // Twelve floats as the result body.
        for (int i = 0; i < 12; ++i) w.f32(1.0f);
        return {w.take()};
    }
    default: return {test::codeOnly(request[0])};
    }
}

TEST(MeasurementHandlers, MeasurementDataIsStored) {
    test::MeasurementFixture f;
    // A nonzero trigger wait and one MDF name make the information block present; mode 14 must
    // reach operatingMode.
    f.triggerWait = 1;
    f.triggerTime = 777;
    f.mdfNames = {"A.MDF"};
    f.mode = 14;
    const Bytes measurement = test::measurementReply(f);
    test::FakeRadiometer server([&](const Bytes& r) { return radiometer(r, measurement); });
    test::TestLink link(server.port());
    int brtSeen = 0;
    link.com.addReplyListener(SEND_MEAS_DATA, [&](uint8_t, const Reply& reply) {
        brtSeen += std::get<MeasurementDataReply>(reply).brt ? 1 : 0;
    });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(IDENTITY);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The identity's GPS flag is 1, the fixture default.
    ASSERT_EQ(link.com.snapshot().status.gpsPresent, 1);
    link.com.Queue_Command(SEND_MEAS_DATA);
    ASSERT_TRUE(test::queueDrained(link.com));
    const LinkState state = link.com.snapshot();
    EXPECT_EQ(state.statusReplies, 1u);
    EXPECT_EQ(state.status.gpsPresent, 1); // kept: the measurement data does not carry it
    // 1234 is the disk value measurementReply always writes.
    EXPECT_EQ(state.status.diskMb, 1234);
    EXPECT_EQ(state.measurement.triggerTime, 777);
    ASSERT_TRUE(state.measurement.information);
    EXPECT_EQ(state.measurement.information->mdfNames[0], "A.MDF");
    EXPECT_EQ(link.com.operatingMode().get(), 14);
    EXPECT_EQ(link.display.statusDisplays(), 1);
    // The fixture's brt vector is empty, so the block is absent and the listener counts none.
    EXPECT_EQ(brtSeen, 0);
}

TEST(MeasurementHandlers, TransferredBatchSetsMeasurementMode) {
    test::FakeRadiometer server([](const Bytes& r) { return radiometer(r, {}); });
    test::TestLink link(server.port());
    // Eight batch bytes; the request becomes code, four checksum bytes and these eight, 13 bytes
    // in all.
    link.com.editArguments([](CommandArguments& a) { a.batchTransfer = {1, 0, 0, 0, 0, 0, 0, 0}; });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(TRANSFER_MBF);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The handled TRANSFER_MBF reply sets operating mode 1.
    EXPECT_EQ(link.com.operatingMode().get(), 1);
    // A fresh link identifies the radiometer first.
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, TRANSFER_MBF}));
    EXPECT_EQ(server.requests()[1].size(), 13u);
}

TEST(MeasurementHandlers, CalibrationPhaseSixAsksForTheResult) {
    test::FakeRadiometer server([](const Bytes& r) { return radiometer(r, {}); });
    test::TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(SEND_ABSCAL_STAT);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The phase 6 status reply makes the link queue SEND_ABSCAL_RES after it.
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, SEND_ABSCAL_STAT, SEND_ABSCAL_RES}));
}

} // namespace
} // namespace kalto
