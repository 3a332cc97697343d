/*
 * Checks `decodeReply` on every reply layout in the catalogue, built byte by byte with
 * `ByteWriter`. One table drives three checks: each full reply decodes completely, each decoder is
 * covered, and every truncated prefix reports how much is missing without asking for more than the
 * reply holds. Further tests cover limits that make a reply refused (receiver and drive counts,
 * lengths beyond the buffer or the declared size) and the special occupied, password-error and
 * foreign replies. `DecodeContext` passes the receiver count, which most layouts need to know how
 * many per-receiver values to read.
 */
#include <gtest/gtest.h>
#include <functional>
#include "link/command_catalogue.h"
#include "link/command_codes.h"
#include "link/command_names.h"
#include "link/lan_frame.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;

// Every reply starts with the code of the request it answers, so the helper writes that byte
// before `fill` adds the body.
Bytes withCode(uint8_t code, std::function<void(ByteWriter&)> fill) {
    ByteWriter w;
    w.u8(code);
    fill(w);
    return w.take();
}

struct DecoderCase {
    const char* what;
    uint8_t code;
    // The receiver count handed to the decoder; 0 is used where the layout does not depend on it
    // or, as with identity, carries its own count.
    int receivers;
    Bytes reply;
    // Runs only after the reply decoded as Normal and Complete, so the `std::get` calls in the
    // checks name the expected alternative.
    std::function<void(const Reply&)> check;
};

std::vector<DecoderCase> decoderCases() {
    std::vector<DecoderCase> cases;
    cases.push_back({"status block", GET_GROUP_INFO, 2, test::statusReply({}), [](const Reply& r) {
                         const auto& s = std::get<StatusBlock>(r);
                         EXPECT_EQ(s.radiometerTime, 757382400);
                         EXPECT_FLOAT_EQ(s.receiverK[1], 303.2f);
                         EXPECT_EQ(s.stabilityState[0], 2);
                         EXPECT_EQ(s.diskMb, 1000);
                     }});
    test::StatusFixture full;
    // A nonzero fix and positioner add the optional position and angle fields, which the decoder
    // reports through `hasPosition` and `hasAngles`.
    full.fix = 1000;
    full.latitude = -12.5f;
    full.longitude = -70.25f;
    full.positioner = 1;
    full.azimuth = 123.0f;
    full.elevation = 45.0f;
    full.mode = 3;
    cases.push_back({"status block with fix and positioner", GET_GROUP_INFO, 2, test::statusReply(full),
                     [](const Reply& r) {
                         const auto& s = std::get<StatusBlock>(r);
                         EXPECT_TRUE(s.hasPosition);
                         EXPECT_FLOAT_EQ(s.latitude, -12.5f);
                         EXPECT_FLOAT_EQ(s.longitude, -70.25f);
                         EXPECT_TRUE(s.hasAngles);
                         EXPECT_FLOAT_EQ(s.azimuth, 123.0f);
                         EXPECT_FLOAT_EQ(s.elevation, 45.0f);
                         EXPECT_EQ(s.operatingMode, 3);
                     }});
    test::IdentityFixture id;
    id.status.positioner = 1;
    id.status.azimuth = 10.0f;
    id.status.elevation = 20.0f;
    cases.push_back({"identity", IDENTITY, 0, test::identityReply(id), [](const Reply& r) {
                         const auto& i = std::get<IdentityRecord>(r);
                         EXPECT_EQ(i.modelNumber, 4);
                         EXPECT_EQ(i.receivers, 2);
                         EXPECT_FLOAT_EQ(i.frequencies[1], 31.4f);
                         EXPECT_EQ(i.name, "R1");
                         EXPECT_EQ(i.positionerParameters.elFastDown, 6);
                         EXPECT_FLOAT_EQ(i.status.elevation, 20.0f);
                         EXPECT_EQ(i.configListPositions[4], 5);
                         ASSERT_EQ(i.driveNames.size(), 2u);
                         EXPECT_EQ(i.driveNames[1], "D:");
                         EXPECT_EQ(i.adminChecksum, 4242);
                     }});
    cases.push_back({"recovery status", SEND_RECOV_STAT, 0, {SEND_RECOV_STAT, 1},
                     [](const Reply& r) { EXPECT_EQ(std::get<RecoveryStatusReply>(r).recoveryMode, 1); }});
    cases.push_back({"password status", GET_PW_STATUS, 0, test::passwordStatusReply(1, 77, -5), [](const Reply& r) {
                         const auto& p = std::get<PasswordStatusReply>(r);
                         EXPECT_EQ(p.checkEnabled, 1);
                         EXPECT_EQ(p.adminChecksum, 77);
                         EXPECT_EQ(p.radiometerUserChecksum, -5);
                     }});
    cases.push_back({"server settings", GET_SERVER_IPS, 0,
                     {GET_SERVER_IPS, 192, 168, 0, 2, 255, 255, 255, 0, 192, 168, 0, 1, 0x1E, 0x61},
                     [](const Reply& r) {
                         const auto& s = std::get<ServerIpsReply>(r);
                         EXPECT_EQ(s.address, 0x0200A8C0u);
                         EXPECT_EQ(s.mask, 0x00FFFFFFu);
                         EXPECT_EQ(s.gateway, 0x0100A8C0u);
                         EXPECT_EQ(s.port, 7777);
                     }});
    cases.push_back({"server change status", SET_SERVER_IPS, 0, {SET_SERVER_IPS, 9, 0, 0, 0},
                     [](const Reply& r) { EXPECT_EQ(std::get<ServerIpsChangeReply>(r).status, 9); }});
    cases.push_back({"home directory", GET_RAD_HOMEDIR, 0, {GET_RAD_HOMEDIR, 'C', ':', '\\', 0},
                     [](const Reply& r) { EXPECT_EQ(std::get<HomeDirectoryReply>(r).path, "C:\\"); }});
    cases.push_back({"directory view", SEND_CURR_DIR_TREE, 0, withCode(SEND_CURR_DIR_TREE, [](ByteWriter& w) {
                         // The layout is: path and NUL, subdirectory count, names with NULs, file
                         // count, then each file name and NUL followed by an int32 size and an
                         // int32 modification time.
                         w.raw("C:\\A", 4).u8(0).i32(1).raw("SUB", 3).u8(0).i32(1).raw("F.TXT", 5).u8(0).i32(12).i32(99);
                     }),
                     [](const Reply& r) {
                         const auto& v = std::get<DirectoryViewReply>(r);
                         EXPECT_EQ(v.currentPath, "C:\\A");
                         ASSERT_EQ(v.subDirectories.size(), 1u);
                         ASSERT_EQ(v.files.size(), 1u);
                         EXPECT_EQ(v.files[0].name, "F.TXT");
                         EXPECT_EQ(v.files[0].size, 12);
                         EXPECT_EQ(v.files[0].modified, 99);
                     }});
    cases.push_back({"remote listing", GET_RAD_DIR, 0, withCode(GET_RAD_DIR, [](ByteWriter& w) {
                         // The leading int32 is the byte length of what follows: 4 for the count
                         // plus 4 for each of the two three-character paths with their NULs.
                         w.i32(4 + 4 + 4).i32(2).raw("A\\B", 3).u8(0).raw("C\\D", 3).u8(0);
                     }),
                     [](const Reply& r) {
                         const auto& l = std::get<RemoteListingReply>(r);
                         ASSERT_EQ(l.paths.size(), 2u);
                         EXPECT_EQ(l.paths[1], "C\\D");
                     }});
    // The int32 length 3 is followed by exactly three data bytes.
    cases.push_back({"file block", RECEIVE_FILE, 0, {RECEIVE_FILE, 3, 0, 0, 0, 'a', 'b', 'c'},
                     [](const Reply& r) { EXPECT_EQ(std::get<FileChunkReply>(r).data, (Bytes{'a', 'b', 'c'})); }});
    cases.push_back({"positioner parameters", LOAD_POSI_PARS, 0, withCode(LOAD_POSI_PARS, [](ByteWriter& w) {
                         w.u8(1).i32(10).i32(20).i32(30).i32(40).i32(50).i32(60);
                     }),
                     [](const Reply& r) {
                         const auto& p = std::get<PositionerParametersReply>(r);
                         EXPECT_EQ(p.present, 1);
                         EXPECT_EQ(p.parameters.azSlow, 10);
                         EXPECT_EQ(p.parameters.elSlowDown, 30);
                         EXPECT_EQ(p.parameters.elFastDown, 60);
                     }});
    // When the presence byte is 0 the six parameters are absent, so the single byte is already a
    // complete reply.
    cases.push_back({"no positioner: the flag alone", LOAD_POSI_PARS, 0, {LOAD_POSI_PARS, 0},
                     [](const Reply& r) { EXPECT_EQ(std::get<PositionerParametersReply>(r).present, 0); }});
    cases.push_back({"azimuth offset", GET_AZI_OFFSET, 0, {GET_AZI_OFFSET, 0, 0, 0x80, 0xBF},
                     [](const Reply& r) { EXPECT_FLOAT_EQ(std::get<AzimuthOffsetReply>(r).offset, -1.0f); }});
    cases.push_back({"sensor voltage", ACQU_SENS_DAT, 0, {ACQU_SENS_DAT, 0, 0, 0, 0x40},
                     [](const Reply& r) { EXPECT_FLOAT_EQ(std::get<SensorVoltageReply>(r).volts, 2.0f); }});
    cases.push_back({"sensor calibration", LOAD_SENS_CAL, 2, withCode(LOAD_SENS_CAL, [](ByteWriter& w) {
                         // Eight int32 flags, then eight floats. With two receivers these are two
                         // offsets (1, 2), two gains (3, 4), then 5 as the environment offset,
                         // with 8 last as the pressure gain.
                         for (int i = 0; i < 8; ++i) w.i32(i);
                         w.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(7).f32(8);
                     }),
                     [](const Reply& r) {
                         const auto& c = std::get<SensorCalibrationReply>(r);
                         EXPECT_EQ(c.calibrated[7], 7);
                         EXPECT_FLOAT_EQ(c.offsets[1], 2.0f);
                         EXPECT_FLOAT_EQ(c.gains[0], 3.0f);
                         EXPECT_FLOAT_EQ(c.environmentOffset, 5.0f);
                         EXPECT_FLOAT_EQ(c.pressureGain, 8.0f);
                     }});
    cases.push_back({"sensor voltages", GET_SENS_VOLTS, 2, withCode(GET_SENS_VOLTS, [](ByteWriter& w) {
                         // With two receivers the decoder reads four voltages.
                         w.f32(1).f32(2).f32(3).f32(4);
                     }),
                     [](const Reply& r) {
                         EXPECT_EQ(std::get<SensorVoltagesReply>(r).volts, (std::vector<float>{1, 2, 3, 4}));
                     }});
    cases.push_back({"calibration corrections", LOAD_CAL_CORRS, 1, withCode(LOAD_CAL_CORRS, [](ByteWriter& w) {
                         // With one receiver the decoder reads two corrections and then two
                         // leakages.
                         w.f32(1).f32(2).f32(3).f32(4);
                     }),
                     [](const Reply& r) {
                         const auto& c = std::get<CalibrationCorrectionsReply>(r);
                         EXPECT_EQ(c.dickeCorrections, (std::vector<float>{1, 2}));
                         EXPECT_EQ(c.dickeLeakages, (std::vector<float>{3, 4}));
                     }});
    cases.push_back({"noise diode temperatures", LOAD_ND_CORRS, 1, withCode(LOAD_ND_CORRS, [](ByteWriter& w) {
                         w.f32(5).f32(6);
                     }),
                     [](const Reply& r) {
                         EXPECT_EQ(std::get<NoiseDiodeTemperaturesReply>(r).temperatures, (std::vector<float>{5, 6}));
                     }});
    cases.push_back({"calibration parameters", READ_CAL_PARS, 0, {READ_CAL_PARS, 3, 0, 0, 0, 0x58, 2, 0, 0},
                     [](const Reply& r) {
                         EXPECT_EQ(std::get<CalibrationParametersReply>(r).smoothing, 3);
                         EXPECT_EQ(std::get<CalibrationParametersReply>(r).period, 600);
                     }});
    cases.push_back({"switch status", GET_NDDS_STATUS, 0, {GET_NDDS_STATUS, 1, 0, 0, 0, 0, 0, 0, 0},
                     [](const Reply& r) {
                         EXPECT_EQ(std::get<SwitchStatusReply>(r).noiseDiode, 1);
                         EXPECT_EQ(std::get<SwitchStatusReply>(r).dickeSwitch, 0);
                     }});
    cases.push_back({"channel voltages", GET_CHAN_VOLTS, 1, withCode(GET_CHAN_VOLTS, [](ByteWriter& w) {
                         // With one receiver the decoder reads five values.
                         for (int i = 0; i < 5; ++i) w.f32(static_cast<float>(i));
                     }),
                     [](const Reply& r) {
                         EXPECT_EQ(std::get<ChannelVoltagesReply>(r).values, (std::vector<float>{0, 1, 2, 3, 4}));
                     }});
    test::MeasurementFixture measurement;
    measurement.fix = 10;
    measurement.positioner = 1;
    measurement.triggerWait = 1;
    measurement.triggerTime = 99;
    measurement.mdfNames = {"A.MDF", "B.MDF"};
    measurement.brt = {1, 2, 3, 4, 45, 180};
    // Each raw 5860 must come out as 293.0 kelvin, and all 400 samples are read.
    measurement.trk.assign(400, 5860);
    measurement.hkd = {1, 2, 3, 4, 5, 6, 7, 8};
    // A 0 in the second slot means channel 1 has no fit, so three fits are expected for four
    // channels.
    measurement.skyTipStatus = {2, 0, 1, 2};
    cases.push_back({"measurement data", SEND_MEAS_DATA, 2, test::measurementReply(measurement), [](const Reply& r) {
                         const auto& m = std::get<MeasurementDataReply>(r);
                         EXPECT_EQ(m.status.operatingMode, 1);
                         EXPECT_FLOAT_EQ(m.status.latitude, 50.0f);
                         EXPECT_FLOAT_EQ(m.status.elevation, 30.0f);
                         EXPECT_EQ(m.status.diskMb, 1234);
                         EXPECT_EQ(m.triggerTime, 99);
                         ASSERT_TRUE(m.information);
                         EXPECT_EQ(m.information->mdfNames, (std::vector<std::string>{"A.MDF", "B.MDF"}));
                         EXPECT_EQ(m.information->baseName, "26030405");
                         EXPECT_EQ(m.information->repetitions, 2);
                         ASSERT_TRUE(m.brt);
                         EXPECT_EQ(m.brt->temperatures, (std::vector<float>{1, 2, 3, 4}));
                         EXPECT_FLOAT_EQ(m.brt->azimuth, 180.0f);
                         ASSERT_TRUE(m.trk);
                         ASSERT_EQ(m.trk->kelvin.size(), 400u);
                         EXPECT_FLOAT_EQ(m.trk->kelvin[399], 293.0f);
                         EXPECT_FLOAT_EQ(m.trk->azimuth, 90.0f);
                         ASSERT_TRUE(m.hkd);
                         EXPECT_EQ(m.hkd->values.size(), 8u);
                         ASSERT_TRUE(m.skyTip);
                         EXPECT_EQ(m.skyTip->airmass, (std::vector<float>{1, 2, 3}));
                         EXPECT_FLOAT_EQ(m.skyTip->systemTemperature[2], 12.0f);
                         ASSERT_EQ(m.skyTip->voltages.size(), 4u);
                         EXPECT_EQ(m.skyTip->voltages[3].size(), 4u);
                         // Fits keep their channel number, so the second fit belongs to channel 2
                         // rather than to index 1.
                         ASSERT_EQ(m.skyTip->fits.size(), 3u); // channel 1 has no fit
                         EXPECT_EQ(m.skyTip->fits[1].channel, 2);
                         EXPECT_FLOAT_EQ(m.skyTip->fits[2].slope, -3.0f);
                     }});
    cases.push_back({"sky-tip timing", GET_SKD_TIMING, 0, {GET_SKD_TIMING, 1, 0, 0, 0, 2, 0, 0, 0, 1},
                     [](const Reply& r) {
                         const auto& t = std::get<SkyTipTimingReply>(r);
                         EXPECT_EQ(t.lastCalibration, 1);
                         EXPECT_EQ(t.nextCalibration, 2);
                         EXPECT_EQ(t.immediateBlocked, 1);
                     }});
    cases.push_back({"liquid nitrogen", SEND_ABSCAL_INFO, 0, {SEND_ABSCAL_INFO, 0x00, 0x00, 0x9A, 0x42},
                     [](const Reply& r) { EXPECT_FLOAT_EQ(std::get<LiquidNitrogenReply>(r).temperature, 77.0f); }});
    cases.push_back({"absolute calibration status", SEND_ABSCAL_STAT, 0, withCode(SEND_ABSCAL_STAT, [](ByteWriter& w) {
                         // Two int32 values, then four floats; the check reads the second float as
                         // `voltageV` and the last as `environment`.
                         w.i32(30).i32(1).f32(1.5f).f32(2.5f).f32(295.0f).f32(290.0f);
                     }),
                     [](const Reply& r) {
                         const auto& st = std::get<AbsoluteCalibrationStatusReply>(r);
                         EXPECT_EQ(st.secondsOnLoad, 30);
                         EXPECT_EQ(st.phase, 1);
                         EXPECT_FLOAT_EQ(st.voltageV, 2.5f);
                         EXPECT_FLOAT_EQ(st.environment, 290.0f);
                     }});
    cases.push_back({"absolute calibration result", SEND_ABSCAL_RES, 0, withCode(SEND_ABSCAL_RES, [](ByteWriter& w) {
                         // Twelve floats 0..11; the check expects system temperatures first, gain
                         // starting at value 2, and brightness ending at value 11.
                         for (int i = 0; i < 12; ++i) w.f32(static_cast<float>(i));
                     }),
                     [](const Reply& r) {
                         const auto& res = std::get<AbsoluteCalibrationResultReply>(r);
                         EXPECT_FLOAT_EQ(res.systemTemperature[1], 1.0f);
                         EXPECT_FLOAT_EQ(res.gain[0], 2.0f);
                         EXPECT_FLOAT_EQ(res.brightness[1], 11.0f);
                     }});
    cases.push_back({"adjustment data", GET_AZEL_ADJ_DAT, 2, withCode(GET_AZEL_ADJ_DAT, [](ByteWriter& w) {
                         // After the index 5 come azimuth, elevation, a new-point byte, an int32
                         // point index and a float, then four channel values for two receivers.
                         w.i32(5).f32(10.0f).f32(20.0f).u8(1).i32(3).f32(-1.5f).f32(1).f32(2).f32(3).f32(4);
                     }),
                     [](const Reply& r) {
                         const auto& a = std::get<AdjustmentDataReply>(r);
                         EXPECT_FLOAT_EQ(a.azimuth, 10.0f);
                         EXPECT_TRUE(a.newPoint);
                         EXPECT_EQ(a.pointIndex, 3);
                         EXPECT_EQ(a.channels, (std::vector<float>{1, 2, 3, 4}));
                     }});
    cases.push_back({"receiver history", GET_REC_HIST_DAT, 0, withCode(GET_REC_HIST_DAT, [](ByteWriter& w) {
                         // Count 2, then a (type, time) pair for each entry.
                         w.i32(2).i32(1).i32(100).i32(2).i32(200);
                     }),
                     [](const Reply& r) {
                         const auto& h = std::get<ReceiverHistoryReply>(r);
                         ASSERT_EQ(h.entries.size(), 2u);
                         EXPECT_EQ(h.entries[1].type, 2);
                         EXPECT_EQ(h.entries[1].time, 200);
                     }});
    // A calibration record: type, an int32, three floats (1013, 295, 77, the last read as
    // `coldLoad`), then ten floats; gain begins at the first of these and leakage ends at the
    // last.
    auto record = [](ByteWriter& w, int32_t type) {
        w.i32(type).i32(1000).f32(1013.0f).f32(295.0f).f32(77.0f);
        for (int i = 0; i < 10; ++i) w.f32(static_cast<float>(i));
    };
    cases.push_back({"calibration history", GET_CAL_HIST, 0, withCode(GET_CAL_HIST, [&](ByteWriter& w) { record(w, 1); }),
                     [](const Reply& r) {
                         const auto& c = std::get<CalibrationHistoryReply>(r).record;
                         EXPECT_EQ(c.type, 1);
                         EXPECT_FLOAT_EQ(c.coldLoad, 77.0f);
                         EXPECT_FLOAT_EQ(c.gain[1], 1.0f);
                         EXPECT_FLOAT_EQ(c.leakage[1], 9.0f);
                     }});
    cases.push_back({"all calibrations", GET_ALL_CALS, 0, withCode(GET_ALL_CALS, [&](ByteWriter& w) {
                         // Ten presence flags, of which only the first two are set, then the
                         // record count 2 and that many records.
                         for (int i = 0; i < 10; ++i) w.i32(i < 2 ? 1 : 0);
                         w.i32(2);
                         record(w, 1);
                         record(w, 2);
                     }),
                     [](const Reply& r) {
                         const auto& all = std::get<AllCalibrationsReply>(r);
                         EXPECT_EQ(all.present[1], 1);
                         ASSERT_EQ(all.records.size(), 2u);
                         EXPECT_EQ(all.records[1].type, 2);
                     }});
    return cases;
}

TEST(Decoders, EveryReplyLayoutReadsItsFields) {
    for (const auto& c : decoderCases()) {
        SCOPED_TRACE(c.what);
        // The context's receiver count comes from each case.
        const auto decoded = decodeReply(c.code, c.reply, DecodeContext{c.receivers});
        ASSERT_EQ(decoded.kind, ReplyKind::Normal);
        // The refusal text is printed if a case is refused, so the failing layout shows why.
        ASSERT_EQ(decoded.fit, ReplyFit::Complete) << decoded.refusal;
        c.check(decoded.reply);
    }
}

TEST(Decoders, EveryDecoderHasACase) {
    // These four codes are counted as covered without a case here; GET_EL_AZ has its own test
    // among the catalogue tests.
    std::set<uint8_t> covered{CHANGE_CURR_DIR_TREE, GET_RAD_TREE, RECEIVE_APPEND_FILE, GET_EL_AZ};
    for (const auto& c : decoderCases()) covered.insert(c.code);
    for (const auto& entry : commandCatalogue())
        if (entry.decode) EXPECT_TRUE(covered.count(entry.code)) << commandName(entry.code);
}

// Whatever prefix of a reply has arrived, the decoder asks for more without reading
// past it, and what it asks for never overshoots the reply's true length.
TEST(Decoders, EveryPrefixIsShortAndAsksForNoMoreThanTheRest) {
    for (const auto& c : decoderCases()) {
        SCOPED_TRACE(c.what);
        // Only strict prefixes are tried; length 0 is skipped because the first byte decides which
        // layout applies.
        for (size_t length = 1; length < c.reply.size(); ++length) {
            const std::vector<uint8_t> prefix(c.reply.begin(), c.reply.begin() + static_cast<std::ptrdiff_t>(length));
            const auto decoded = decodeReply(c.code, prefix, DecodeContext{c.receivers});
            ASSERT_EQ(decoded.fit, ReplyFit::Short) << "length " << length;
            EXPECT_GE(decoded.missing, 1u);
            // The `missing` count may ask for less than the rest, but never for more than the full
            // reply holds, so a reader can wait for exactly that many bytes without blocking on
            // bytes that will never come.
            EXPECT_LE(length + decoded.missing, c.reply.size()) << "length " << length;
        }
    }
}

TEST(Decoders, IdentityWithNineReceiversIsRefused) {
    test::IdentityFixture f;
    // Nine receivers is one more than the decoder accepts, so the reply is refused and the refusal
    // names the count.
    f.frequencies = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    f.status.temperatures.assign(9, 300.0f);
    f.status.stabilities.assign(9, 0.01f);
    f.status.states.assign(9, 2);
    const auto decoded = decodeReply(IDENTITY, test::identityReply(f), {});
    EXPECT_EQ(decoded.fit, ReplyFit::Refused);
    EXPECT_NE(decoded.refusal.find("receiver count 9"), std::string::npos) << decoded.refusal;
}

TEST(Decoders, IdentityWithEightReceiversIsTaken) {
    test::IdentityFixture f;
    // Eight receivers is the largest count accepted.
    f.frequencies = {1, 2, 3, 4, 5, 6, 7, 8};
    f.status.temperatures.assign(8, 300.0f);
    f.status.stabilities.assign(8, 0.01f);
    f.status.states.assign(8, 2);
    const auto decoded = decodeReply(IDENTITY, test::identityReply(f), {});
    ASSERT_EQ(decoded.fit, ReplyFit::Complete);
    EXPECT_EQ(std::get<IdentityRecord>(decoded.reply).receivers, 8);
}

TEST(Decoders, IdentityWithNegativeReceiverCountIsRefused) {
    test::IdentityFixture f;
    f.declaredReceivers = -1;
    auto bytes = test::identityReply(f);
    // Overwriting bytes 2..5 with FF makes the receiver count -1 as a little-endian int32, so a
    // negative count is refused too.
    bytes[2] = bytes[3] = bytes[4] = bytes[5] = 0xFF;
    EXPECT_EQ(decodeReply(IDENTITY, bytes, {}).fit, ReplyFit::Refused);
}

TEST(Decoders, IdentityWithElevenDriveNamesIsRefused) {
    test::IdentityFixture f;
    // Eleven drive names exceed what the decoder accepts, so the reply is refused.
    f.drives.assign(11, "X:");
    EXPECT_EQ(decodeReply(IDENTITY, test::identityReply(f), {}).fit, ReplyFit::Refused);
}

TEST(Decoders, StatusBlockLengthWithoutFixAndPositioner) {
    for (int n = 1; n <= 8; ++n) {
        test::StatusFixture f;
        f.temperatures.assign(static_cast<size_t>(n), 300.0f);
        f.stabilities.assign(static_cast<size_t>(n), 0.1f);
        f.states.assign(static_cast<size_t>(n), 1);
        const auto bytes = test::statusReply(f);
        // Each receiver adds 9 bytes: a float temperature, a float stability and a state byte.
        // Without a fix or positioner the rest is fixed, so for n = 2 the block is
        // 1+4+1+4+4+4+4+1+1+18+4+1 = 47 bytes.
        EXPECT_EQ(bytes.size(), static_cast<size_t>(1 + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 9 * n + 4 + 1));
        const auto decoded = decodeReply(GET_GROUP_INFO, bytes, DecodeContext{n});
        EXPECT_EQ(decoded.fit, ReplyFit::Complete);
    }
}

TEST(Decoders, StatusBlockBeforeAnyIdentityIsRefused) {
    // Receiver count 0 in the context means no identity has arrived yet, so the per-receiver
    // fields cannot be sized and the reply is refused.
    EXPECT_EQ(decodeReply(GET_GROUP_INFO, test::statusReply({}), DecodeContext{0}).fit, ReplyFit::Refused);
}

TEST(Decoders, ListingCountBeyondItsLengthIsRefused) {
    // The declared byte length 6 cannot hold 1000 entries, so the count is refused rather than
    // read.
    const Bytes reply = withCode(GET_RAD_DIR, [](ByteWriter& w) { w.i32(6).i32(1000).u8('A').u8(0); });
    EXPECT_EQ(decodeReply(GET_RAD_DIR, reply, {}).fit, ReplyFit::Refused);
}

TEST(Decoders, FileBlockLengthBeyondTheBufferIsRefused) {
    // A block length equal to the LAN buffer size is refused before any data is read.
    const Bytes reply = withCode(RECEIVE_FILE, [](ByteWriter& w) { w.i32(static_cast<int32_t>(kLanBufferSize)); });
    EXPECT_EQ(decodeReply(RECEIVE_FILE, reply, {}).fit, ReplyFit::Refused);
}

TEST(Decoders, SpecialReplies) {
    const Bytes occupied{COM_OCCUPIED, 10, 0, 0, 5, 0x39, 0x30, 0, 0};
    // An occupied reply is recognised whatever command was requested.
    const auto o = decodeReply(IDENTITY, occupied, {});
    EXPECT_EQ(o.kind, ReplyKind::Occupied);
    ASSERT_EQ(o.fit, ReplyFit::Complete);
    // The address bytes 10 0 0 5 are printed in arrival order; the checksum bytes 39 30 00 00 read
    // little-endian as 12345.
    EXPECT_EQ(dottedAddress(std::get<OccupiedReply>(o.reply).clientAddress), "10.0.0.5");
    EXPECT_EQ(std::get<OccupiedReply>(o.reply).adminChecksum, 12345);
    // Only three of the nine bytes have arrived, so the occupied reply is still Short.
    EXPECT_EQ(decodeReply(IDENTITY, Bytes{COM_OCCUPIED, 10, 0}, {}).fit, ReplyFit::Short);
    const auto pw = decodeReply(GET_GROUP_INFO, Bytes{PW_ERROR}, {});
    // PW_ERROR is a single byte and is Complete on its own.
    EXPECT_EQ(pw.kind, ReplyKind::PasswordError);
    EXPECT_EQ(pw.fit, ReplyFit::Complete);
    // A first byte that is neither the requested code nor a special reply is reported as Foreign
    // and needs no further bytes.
    const auto foreign = decodeReply(GET_GROUP_INFO, Bytes{77, 1, 2}, {2});
    EXPECT_EQ(foreign.kind, ReplyKind::Foreign);
    EXPECT_EQ(foreign.fit, ReplyFit::Complete);
}

TEST(Decoders, CommandWithoutReplyPayloadNeedsOnlyItsCode) {
    // A command whose reply has no payload is Complete once its code byte has arrived.
    const auto decoded = decodeReply(POSI_EMERG_STOP, Bytes{POSI_EMERG_STOP}, {});
    EXPECT_EQ(decoded.kind, ReplyKind::Normal);
    EXPECT_EQ(decoded.fit, ReplyFit::Complete);
}

} // namespace
} // namespace kalto
