/*
 * Decodes the sensor and calibration replies and builds their commands. Replies whose length
 * depends on the receiver count first pass requireReceivers, which refuses the reply while the
 * count in the DecodeContext is unusable and leaves `out` untouched. Their float runs are then
 * read through readFloats, which checks the whole run before reading any of it. Fixed replies read
 * straight through and rely on the reader to yield zeros once it is short.
 */
#include "common/byte_writer.h"
#include "link/catalogue_payloads.h"

namespace kalto::payloads {

namespace {
std::vector<float> readFloats(ReplyReader& r, int count) {
    // Checks count*4 bytes at once, so 5 floats need 20 bytes. When they are not all there, the
    // reader is marked short by the whole shortfall and an empty vector comes back, so no partial
    // run is stored.
    if (!r.require(static_cast<size_t>(count) * 4)) return {};
    std::vector<float> values(static_cast<size_t>(count));
    for (auto& v : values) v = r.f32();
    return values;
}
}

void buildSensorNumber(ByteWriter& w, const CommandArguments& a) { w.i32(a.sensorNumber); }

void decodeSensorVoltage(ReplyReader& r, const DecodeContext&, Reply& out) {
    SensorVoltageReply reply;
    reply.volts = r.f32();
    out = reply;
}

void decodeSensorCalibration(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    SensorCalibrationReply reply;
    // The calibrated flags fill the whole array whatever the receiver count; only the offsets and
    // gains depend on it.
    for (auto& flag : reply.calibrated) flag = r.i32();
    reply.receivers = c.receivers;
    for (int i = 0; i < c.receivers; ++i) reply.offsets[i] = r.f32();
    for (int i = 0; i < c.receivers; ++i) reply.gains[i] = r.f32();
    reply.environmentOffset = r.f32();
    reply.environmentGain = r.f32();
    reply.pressureOffset = r.f32();
    reply.pressureGain = r.f32();
    out = reply;
}

void buildSensorCalibration(ByteWriter& w, const CommandArguments& a) {
    const auto& cal = a.sensorCalibration;
    // Every element of each array is written, regardless of the receiver count.
    for (int32_t flag : cal.calibrated) w.i32(flag);
    for (float offset : cal.offsets) w.f32(offset);
    for (float gain : cal.gains) w.f32(gain);
    w.f32(cal.pressureOffset).f32(cal.pressureGain);
}

void decodeSensorVoltages(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    // The receiver count plus two floats: with 7 receivers that is 9 floats, or 36 bytes.
    out = SensorVoltagesReply{readFloats(r, c.receivers + 2)};
}

void decodeCalibrationCorrections(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    CalibrationCorrectionsReply reply;
    reply.dickeCorrections = readFloats(r, 2 * c.receivers);
    reply.dickeLeakages = readFloats(r, 2 * c.receivers);
    out = std::move(reply);
}

void decodeNoiseDiodeTemperatures(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    out = NoiseDiodeTemperaturesReply{readFloats(r, 2 * c.receivers)};
}

void buildDickeCorrectionTarget(ByteWriter& w, const CommandArguments& a) { w.i32(a.dickeCorrectionTarget); }
void buildNoiseDiodeCorrectionTarget(ByteWriter& w, const CommandArguments& a) { w.i32(a.noiseDiodeCorrectionTarget); }
void buildCalibrationParameters(ByteWriter& w, const CommandArguments& a) { w.i32(a.smoothingFactor).i32(a.calibrationPeriod); }

void decodeCalibrationParameters(ReplyReader& r, const DecodeContext&, Reply& out) {
    CalibrationParametersReply reply;
    reply.smoothing = r.i32();
    reply.period = r.i32();
    out = reply;
}

void buildStartSwitching(ByteWriter& w, const CommandArguments& a) { w.i32(a.switchingSelector).i32(a.switchingPeriodMs); }
void buildStopSwitching(ByteWriter& w, const CommandArguments& a) { w.i32(a.stopSwitchingSelector); }

void decodeSwitchStatus(ReplyReader& r, const DecodeContext&, Reply& out) {
    SwitchStatusReply reply;
    reply.noiseDiode = r.i32();
    reply.dickeSwitch = r.i32();
    out = reply;
}

void decodeChannelVoltages(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    // Three floats per receiver plus two: with 7 receivers that is 23 floats, or 92 bytes.
    out = ChannelVoltagesReply{readFloats(r, 3 * c.receivers + 2)};
}

void buildSetSwitches(ByteWriter& w, const CommandArguments& a) { w.i32(a.noiseDiodeState).i32(a.dickeSwitchState); }

} // namespace kalto::payloads
