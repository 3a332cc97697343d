/*
 * Builds request payloads and decodes replies for the measurement, calibration, adjustment-scan
 * and history commands. The measurement data reply is the longest: a status part, then optional
 * blocks in a fixed order, each present only when the flag byte in front of it is non-zero. The
 * channel count is two per receiver and comes from DecodeContext, which the decoders that depend
 * on it check first with requireReceivers. Helpers call require to check the remaining bytes
 * before sizing a vector, and they return empty or partial records when that check fails.
 */
#include "common/byte_writer.h"
#include "link/catalogue_payloads.h"
#include "link/lan_frame.h"

namespace kalto::payloads {

namespace {

// Checks that count x 4 bytes remain before allocating, so a bad count cannot size a huge vector;
// 6 channels need 24 bytes. Returns an empty vector on failure.
std::vector<float> floats(ReplyReader& r, int count) {
    if (!r.require(static_cast<size_t>(count) * 4)) return {};
    std::vector<float> values(static_cast<size_t>(count));
    for (auto& v : values) v = r.f32();
    return values;
}

MeasurementInformation readInformation(ReplyReader& r) {
    MeasurementInformation info;
    info.startTime = r.i32();
    info.stopTime = r.i32();
    info.duration = r.i32();
    info.fileBackup = r.i32();
    info.repetition = r.i32();
    info.repetitions = r.i32();
    const int32_t names = r.count(kMaxBatchMdfs, "MDF name count");
    for (int32_t i = 0; i < names && r.ok(); ++i) {
        std::string name = r.text(kMaxMdfNameLength);
        if (r.ok()) info.mdfNames.push_back(std::move(name));
    }
    info.currentMdf = r.i32();
    info.baseName = r.text(kMaxMdfNameLength);
    return info;
}

TrkBlock readTrk(ReplyReader& r, int channels) {
    TrkBlock block;
    block.time = r.i32();
    // With two receivers, 4 channels give 400 values, which need 800 bytes as 16-bit counts.
    const int values = kTrkSubSamples * channels;
    if (r.require(static_cast<size_t>(values) * 2)) {
        block.kelvin.resize(static_cast<size_t>(values));
        // Each count is scaled by 0.05 K, so a count of 5000 becomes 250 K.
        for (auto& k : block.kelvin) k = kTrkKelvinPerCount * static_cast<float>(r.u16());
    }
    block.elevation = r.f32();
    block.azimuth = r.f32();
    return block;
}

SkyTipResult readSkyTip(ReplyReader& r, int channels) {
    SkyTipResult result;
    result.time = r.i32();
    result.gain = floats(r, channels);
    result.systemTemperature = floats(r, channels);
    result.correlation = floats(r, channels);
    result.chiSquare = floats(r, channels);
    result.noiseTemperature = floats(r, channels);
    // One 32-bit status per channel, read here because it decides which fits follow below.
    if (r.require(static_cast<size_t>(channels) * 4)) {
        result.status.resize(static_cast<size_t>(channels));
        for (auto& s : result.status) s = r.i32();
    }
    // k is the number of airmass points, and each channel's voltage row holds k + 1 values, so 19
    // points give rows of 20.
    const int32_t k = r.count(kMaxAirmassPoints, "airmass point count");
    result.airmass = floats(r, k);
    for (int c = 0; c < channels && r.ok(); ++c) result.voltages.push_back(floats(r, k + 1));
    for (int c = 0; c < channels && r.ok(); ++c) {
        // A fit appears in the reply only for a channel with non-zero status, so a zero-status
        // channel reads no bytes here; fit.channel records which channel each fit belongs to.
        if (result.status[static_cast<size_t>(c)] == 0) continue;
        SkyTipFit fit;
        fit.channel = c;
        fit.opacities = floats(r, k);
        fit.intercept = r.f32();
        fit.slope = r.f32();
        if (r.ok()) result.fits.push_back(std::move(fit));
    }
    return result;
}

CalibrationRecord readCalibrationRecord(ReplyReader& r) {
    CalibrationRecord record;
    record.type = r.i32();
    record.time = r.i32();
    record.pressure = r.f32();
    record.hotLoad = r.f32();
    record.coldLoad = r.f32();
    // Five scalars followed by five H/V pairs make 15 four-byte values, which are the 60 bytes of
    // kCalibrationRecordSize.
    for (auto* pair : {&record.gain, &record.noiseDiode, &record.systemNoise, &record.dickeCorrection, &record.leakage}) {
        (*pair)[0] = r.f32();
        (*pair)[1] = r.f32();
    }
    return record;
}

} // namespace

void buildBatchTransfer(ByteWriter& w, const CommandArguments& a) { w.raw(a.batchTransfer.data(), a.batchTransfer.size()); }

void decodeMeasurementData(ReplyReader& r, const DecodeContext& c, Reply& out) {
    // When requireReceivers fails, nothing is decoded and out keeps its earlier value.
    if (!requireReceivers(r, c)) return;
    const int n = c.receivers;
    const int channels = 2 * n;
    MeasurementDataReply m;
    StatusBlock& s = m.status;
    s.radiometerTime = r.i32();
    s.operatingMode = r.u8();
    readGpsAndWeather(r, s);
    s.positionerPresent = r.u8();
    // Angles follow only when a positioner is present; otherwise hasAngles stays false and those
    // bytes are not in the reply.
    if (s.positionerPresent != 0) {
        s.hasAngles = true;
        s.azimuth = r.f32();
        s.elevation = r.f32();
    }
    s.receivers = n;
    for (int i = 0; i < n; ++i) s.receiverK[i] = r.f32();
    for (int i = 0; i < n; ++i) s.stabilityK[i] = r.f32();
    for (int i = 0; i < n; ++i) s.stabilityState[i] = r.u8();
    s.diskMb = r.i32();
    m.triggerWait = r.i32();
    m.triggerTime = r.i32();
    // Each flag must be read before its block, in this order, because where every later block
    // starts depends on the blocks before it.
    if (r.u8() != 0) m.information = readInformation(r);
    if (r.u8() != 0) {
        BrtSample brt;
        brt.time = r.i32();
        brt.temperatures = floats(r, channels);
        brt.elevation = r.f32();
        brt.azimuth = r.f32();
        m.brt = std::move(brt);
    }
    if (r.u8() != 0) m.trk = readTrk(r, channels);
    if (r.u8() != 0) {
        HkdSample hkd;
        hkd.time = r.i32();
        // The HKD sample has 2n + 4 values, which is 8 for two receivers.
        hkd.values = floats(r, channels + 4);
        m.hkd = std::move(hkd);
    }
    m.skyTipRunning = r.u8();
    if (r.u8() != 0) m.skyTip = readSkyTip(r, channels);
    out = std::move(m);
}

void decodeSkyTipTiming(ReplyReader& r, const DecodeContext&, Reply& out) {
    SkyTipTimingReply timing;
    timing.lastCalibration = r.i32();
    timing.nextCalibration = r.i32();
    timing.immediateBlocked = r.u8();
    out = timing;
}

void buildAbsoluteCalibrationInfo(ByteWriter& w, const CommandArguments& a) {
    const auto& info = a.absoluteCalibration;
    w.u8(info.manualPressure);
    // Pressure is written only when manualPressure is exactly 1. For any other value the receiver
    // number follows the flag directly.
    if (info.manualPressure == 1) w.f32(info.pressureHpa);
    w.i32(info.receiver).i32(info.integrationSeconds);
}

void decodeLiquidNitrogen(ReplyReader& r, const DecodeContext&, Reply& out) {
    LiquidNitrogenReply reply;
    reply.temperature = r.f32();
    out = reply;
}

void decodeAbsoluteCalibrationStatus(ReplyReader& r, const DecodeContext&, Reply& out) {
    AbsoluteCalibrationStatusReply status;
    status.secondsOnLoad = r.i32();
    status.phase = r.i32();
    status.voltageH = r.f32();
    status.voltageV = r.f32();
    status.ambientTarget = r.f32();
    status.environment = r.f32();
    out = status;
}

void decodeAbsoluteCalibrationResult(ReplyReader& r, const DecodeContext&, Reply& out) {
    AbsoluteCalibrationResultReply result;
    for (auto* pair : {&result.systemTemperature, &result.gain, &result.noiseDiode, &result.dickeCorrection,
                       &result.leakage, &result.brightness}) {
        (*pair)[0] = r.f32();
        (*pair)[1] = r.f32();
    }
    out = result;
}

void buildAdjustmentScan(ByteWriter& w, const CommandArguments& a) {
    const auto& scan = a.adjustmentScan;
    w.u8(scan.elevationScan).i32(scan.points).f32(scan.spanDegrees);
}

void decodeAdjustmentData(ReplyReader& r, const DecodeContext& c, Reply& out) {
    if (!requireReceivers(r, c)) return;
    AdjustmentDataReply data;
    data.time = r.i32();
    data.azimuth = r.f32();
    data.elevation = r.f32();
    data.newPoint = r.u8() != 0;
    if (data.newPoint) {
        data.pointIndex = r.i32();
        data.pointAngle = r.f32();
        data.channels = floats(r, 2 * c.receivers);
    }
    out = std::move(data);
}

void buildHistoryReceiver(ByteWriter& w, const CommandArguments& a) { w.i32(a.historyReceiver); }

void buildHistoryEntry(ByteWriter& w, const CommandArguments& a) { w.i32(a.historyReceiver).i32(a.historyEntry); }

void decodeReceiverHistory(ReplyReader& r, const DecodeContext&, Reply& out) {
    ReceiverHistoryReply history;
    // Each entry is 8 bytes, so the count is capped at kLanBufferSize / 8, and the whole block is
    // checked in one call before resizing.
    const int32_t count = r.count(static_cast<int32_t>(kLanBufferSize / 8), "history entry count");
    if (r.require(static_cast<size_t>(count) * 8)) {
        history.entries.resize(static_cast<size_t>(count));
        for (auto& e : history.entries) {
            e.type = r.i32();
            e.time = r.i32();
        }
    }
    out = std::move(history);
}

void decodeCalibrationHistory(ReplyReader& r, const DecodeContext&, Reply& out) {
    CalibrationHistoryReply history;
    history.record = readCalibrationRecord(r);
    out = history;
}

void decodeAllCalibrations(ReplyReader& r, const DecodeContext&, Reply& out) {
    AllCalibrationsReply all;
    for (auto& flag : all.present) flag = r.i32();
    // The record count cannot exceed the ten presence flags, and the 60 bytes each record needs
    // are checked in a single require before any record is read.
    const int32_t count = r.count(static_cast<int32_t>(all.present.size()), "calibration record count");
    if (r.require(static_cast<size_t>(count) * kCalibrationRecordSize))
        for (int32_t i = 0; i < count; ++i) all.records.push_back(readCalibrationRecord(r));
    out = std::move(all);
}

} // namespace kalto::payloads
