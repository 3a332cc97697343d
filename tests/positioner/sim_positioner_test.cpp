/*
 * Drives the simulated positioner through raw request and reply bytes. ask frames a request,
 * handles it as if it came from a fixed client and returns the unparsed reply. later moves the
 * simulated clock. angles reads elevation and azimuth as floats at bytes 1 and 5 of the 9-byte
 * GET_EL_AZ reply, and the tests call later between a motion command and reading its result.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "common/byte_reader.h"
#include "protocol/command_codes.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {

class SimPositioner : public ::testing::Test {
protected:
    SimPositioner() { radiometer = std::make_unique<Radiometer>(worldSettings(files.path()), AccessSettings{}); }

    std::vector<uint8_t> ask(uint8_t code, const std::vector<uint8_t>& payload = {}) {
        auto f = frameRequest(request(code, 0, payload));
        EXPECT_EQ(f.status, ParseStatus::Complete) << f.problem;
        f.request.client = 0x0100007F;
        return radiometer->handle(f.request).reply;
    }
    void later(double seconds) {
        radiometer->withWorld([seconds](World& w) { w.advanceTo(w.now() + seconds, false); });
    }
    std::pair<float, float> angles() {
        const auto reply = ask(GET_EL_AZ);
        EXPECT_EQ(reply.size(), 9u);
        float el = 0, az = 0;
        std::memcpy(&el, reply.data() + 1, 4);
        std::memcpy(&az, reply.data() + 5, 4);
        return {el, az};
    }
    void gotoAngles(float el, float az) {
        ByteWriter w;
        w.f32(el).f32(az);
        ask(POSI_GOTO_ELAZ, w.bytes());
    }

    TempDir files;
    std::unique_ptr<Radiometer> radiometer;
};

TEST_F(SimPositioner, ManualMovesRunUntilStopAndEndAtTheLimits) {
    // A goto given 200 s to finish puts the axes at a known start before the manual move.
    gotoAngles(10, 100);
    later(200);
    ask(POSI_EL_SLOW_UP);
    later(1);
    const float afterOne = angles().first;
    EXPECT_GT(afterOne, 10.5f);
    later(1);
    // A manual move keeps running with no further command until a stop.
    EXPECT_GT(angles().first, afterOne + 0.5f); // still moving
    ask(POSI_EL_STOP);
    const float stopped = angles().first;
    later(5);
    EXPECT_FLOAT_EQ(angles().first, stopped);

    ask(POSI_EL_FAST_UP);
    later(300);
    // Fast moves stop exactly at the elevation limits of +90 and -90.
    EXPECT_FLOAT_EQ(angles().first, 90.0f);
    ask(POSI_EL_FAST_DWN);
    later(300);
    EXPECT_FLOAT_EQ(angles().first, -90.0f);

    // Azimuth stops just under 360 going clockwise and at 0 going counter-clockwise, rather than
    // wrapping.
    ask(POSI_AZ_FAST_CW);
    later(600);
    EXPECT_NEAR(angles().second, 359.99f, 0.01f); // no second turn
    ask(POSI_AZ_FAST_CCW);
    later(600);
    EXPECT_FLOAT_EQ(angles().second, 0.0f);
}

TEST_F(SimPositioner, FastIsFasterThanSlow) {
    gotoAngles(0, 100);
    later(200);
    ask(POSI_AZ_SLOW_CW);
    later(2);
    ask(POSI_AZ_STOP);
    const float slow = angles().second - 100;
    ask(POSI_AZ_FAST_CCW);
    later(2);
    ask(POSI_AZ_STOP);
    // The fast run starts from 100 + slow, so this is the distance it covered in the same 2 s.
    const float fast = 100 + slow - angles().second;
    EXPECT_GT(fast, 1.5f * slow);
}

TEST_F(SimPositioner, GotoAndEmergencyStop) {
    gotoAngles(30, 200);
    later(300);
    EXPECT_NEAR(angles().first, 30, 0.01);
    EXPECT_NEAR(angles().second, 200, 0.01);
    gotoAngles(-30, 20);
    later(0.5);
    ask(POSI_EMERG_STOP);
    const auto held = angles();
    later(60);
    EXPECT_EQ(angles(), held);
    // An elevation still above -29 shows that the stop halted the goto before it reached -30.
    EXPECT_GT(held.first, -29.0f);
}

TEST_F(SimPositioner, OffsetsAndDriverParametersShowInLaterReplies) {
    ByteWriter offset;
    offset.f32(-12.5f);
    ask(SET_AZI_OFFSET, offset.bytes());
    // -12.5 as a little-endian IEEE float is 00 00 48 C1, returned after the command code.
    EXPECT_EQ(ask(GET_AZI_OFFSET), (std::vector<uint8_t>{GET_AZI_OFFSET, 0x00, 0x00, 0x48, 0xC1}));
    gotoAngles(45, 90);
    later(300);
    ask(POSI_EL_ZERO);
    // No later call comes between POSI_EL_ZERO and this reading.
    EXPECT_NEAR(angles().first, 0, 0.01);
    ByteWriter pars;
    for (int32_t v : {50, 120, 60, 220, 150, 200}) pars.i32(v);
    ask(STORE_POSI_PARS, pars.bytes());
    const auto reply = ask(LOAD_POSI_PARS);
    ByteReader r(reply);
    r.skip(1);
    // The reply is the code, a byte that reads 1, then the six stored values in order.
    EXPECT_EQ(*r.u8(), 1);
    for (int32_t v : {50, 120, 60, 220, 150, 200}) EXPECT_EQ(*r.i32(), v);
}

TEST_F(SimPositioner, SwitchStatesAndCorrections) {
    ByteWriter states;
    states.i32(1).i32(0);
    ask(SET_NDDS, states.bytes());
    EXPECT_EQ(ask(GET_NDDS_STATUS), (std::vector<uint8_t>{GET_NDDS_STATUS, 1, 0, 0, 0, 0, 0, 0, 0}));
    const auto before = ask(LOAD_ND_CORRS);
    ByteWriter all;
    all.i32(0);
    ask(DET_ND_CORR, all.bytes());
    // After DET_ND_CORR with argument 0, only the reply length is checked.
    EXPECT_EQ(ask(LOAD_ND_CORRS).size(), before.size());
}

} // namespace
