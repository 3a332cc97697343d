// The page's calibration and the monitor's averaging against the simulated radiometer,
// request and reply bytes passed straight between the host's codec and kalto-sim's engine.
#include <gtest/gtest.h>

#include <cmath>
#include "link/command_codes.h"
#include "link/lan_frame.h"
#include "positioner/sensors/two_point.h"
#include "positioner/voltages/voltage_monitor.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "sim/sim_test_support.h"

namespace kalto {
namespace {

// Each exchange encodes a request with the host's buildRequest, then frames and handles it in the
// simulator as if it came from a fixed client. The reply is decoded with the host's decoder, and
// the test fails unless both framing and decoding are complete.
class AgainstSim : public ::testing::Test {
protected:
    void SetUp() override {
        sim::WorldSettings s = sim::test::worldSettings(dir_.path());
        // A channel-voltage reply then holds eight values, with the environment temperature at
        // index 6 (3 * 2) and the pressure at index 7.
        s.instrument.frequencies = {22.235f, 31.4f};
        radiometer_ = std::make_unique<sim::Radiometer>(s, sim::AccessSettings{});
    }

    Reply exchange(uint8_t code, const CommandArguments& args = {}) {
        std::vector<uint8_t> request;
        buildRequest(code, 0, args, request);
        auto framed = sim::frameRequest(request);
        EXPECT_EQ(framed.status, sim::ParseStatus::Complete) << framed.problem;
        framed.request.client = 0x0100007F;
        const std::vector<uint8_t> reply = radiometer_->handle(framed.request).reply;
        const DecodedReply decoded = decodeReply(code, reply, DecodeContext{2});
        EXPECT_EQ(decoded.fit, ReplyFit::Complete);
        return decoded.reply;
    }
    float sensorVolts(int sensor) {
        CommandArguments a;
        a.sensorNumber = sensor;
        // std::get throws if the decoded reply holds another type, which fails the test.
        return std::get<SensorVoltageReply>(exchange(ACQU_SENS_DAT, a)).volts;
    }
    std::vector<float> channelVoltages() { return std::get<ChannelVoltagesReply>(exchange(GET_CHAN_VOLTS)).values; }
    double environment() {
        // Reads the simulator's true environment temperature in kelvin, bypassing the protocol, as
        // the reference the calibration should reproduce.
        return radiometer_->withWorld([](sim::World& w) { return w.instrument.weather(w.now()).temperature; });
    }
    void advance(double seconds) {
        radiometer_->withWorld([&](sim::World& w) { w.advanceTo(w.now() + seconds, false); });
    }

    sim::test::TempDir dir_;
    std::unique_ptr<sim::Radiometer> radiometer_;
};

TEST_F(AgainstSim, TwoPointsGiveTheSensorsLawAndNewCoefficientsChangeTheReportedTemperature) {
    CalibrationPoints points;
    SensorCoefficients coefficients;
    // The environment at two times of the day, its true temperature as the reference.
    const double t1 = environment();
    acquirePoint(points, coefficients, notePoint(12, static_cast<float>(t1 - kKelvinOffset)), sensorVolts(7));
    // Six simulated hours move the environment temperature. The assertion below needs more than 1
    // K between the two references, because equal references would be a conflict.
    advance(6 * 3600);
    const double t2 = environment();
    ASSERT_GT(std::fabs(t2 - t1), 1.0);
    const PointResult r =
        acquirePoint(points, coefficients, notePoint(13, static_cast<float>(t2 - kKelvinOffset)), sensorVolts(7));
    ASSERT_EQ(r.outcome, PointOutcome::Calibrated);
    // Points 12 and 13 form the environment sensor's pair. The fit should land near offset 0 and
    // gain 100, and convert the sensor's volts back to the true temperature within 0.1 K.
    EXPECT_NEAR(coefficients.offset(kEnvironmentSensor), 0.0, 0.01);
    EXPECT_NEAR(coefficients.gain(kEnvironmentSensor), 100.0, 0.5);
    EXPECT_NEAR(coefficients.convert(kEnvironmentSensor, sensorVolts(7)), environment(), 0.1);

    const float before = channelVoltages()[3 * 2];
    EXPECT_NEAR(before, environment(), 0.01);
    // Raising the offset by 0.1 V and uploading it with SEND_SENS_CAL should raise the reported
    // temperature by 0.1 times the gain, about 10 K. LOAD_SENS_CAL then returns the stored offset.
    coefficients.set(kEnvironmentSensor, coefficients.offset(kEnvironmentSensor) + 0.1f,
                     coefficients.gain(kEnvironmentSensor));
    CommandArguments a;
    a.sensorCalibration = uploadOf(coefficients);
    exchange(SEND_SENS_CAL, a);
    EXPECT_NEAR(channelVoltages()[3 * 2] - before, 0.1 * coefficients.gain(kEnvironmentSensor), 0.2);
    const auto loaded = std::get<SensorCalibrationReply>(exchange(LOAD_SENS_CAL));
    EXPECT_EQ(loaded.environmentOffset, coefficients.offset(kEnvironmentSensor));
}

TEST_F(AgainstSim, DetectorVoltagesFollowTheNoiseDiodeAndTheDickeSwitch) {
    const float plain = channelVoltages()[0];
    CommandArguments diode;
    diode.noiseDiodeState = 1;
    exchange(SET_NDDS, diode);
    // Turning the noise diode on adds more than 0.2 V to the first detector voltage.
    EXPECT_GT(channelVoltages()[0], plain + 0.2f);
    CommandArguments dicke;
    dicke.dickeSwitchState = 1;
    exchange(SET_NDDS, dicke);
    const float ambient = channelVoltages()[0];
    EXPECT_GT(ambient, plain + 0.2f); // the warm load instead of the cool zenith sky
}

// The monitor is set to five readings per sample and reset before the first reading.
// START_CHAN_VOLTS and STOP_CHAN_VOLTS bracket the readings, and the clock advances one second
// between them so the readings can differ.
TEST_F(AgainstSim, FiveReadingsOfTheRadiometerMakeOneSample) {
    VoltageMonitor monitor;
    monitor.selectReadingsPerSample(5);
    monitor.reset();
    exchange(START_CHAN_VOLTS);
    double sum = 0;
    for (int i = 0; i < 5; ++i) {
        const std::vector<float> reading = channelVoltages();
        ASSERT_EQ(reading.size(), 8u);
        sum += reading[1];
        monitor.addReading(reading);
        advance(1);
    }
    exchange(STOP_CHAN_VOLTS);
    ASSERT_EQ(monitor.samples(), 1);
    // The sample's value for channel 1 must be the mean of the five readings, within 1e-5.
    EXPECT_NEAR(monitor.value(1, 0), sum / 5, 1e-5);
    EXPECT_GT(monitor.value(7, 0), 900.0f); // pressure in hPa
}

} // namespace
} // namespace kalto
