/*
 * Serialises the status, identity and measurement-data replies through ByteWriter in a fixed field
 * order. All three carry the same status values. Several fields are written only when a flag
 * written before them is set, so a reader must apply the same conditions to keep its place.
 */
#include "measurement/status_records.h"
#include "protocol/request_reader.h"

namespace kalto::sim {

namespace {
// Writes three blocks of s.receivers entries each: all temperatures, then all stabilities, then
// all states.
void writeReceivers(ByteWriter& out, const StatusSnapshot& s) {
    for (int r = 0; r < s.receivers; ++r) out.f32(s.temperature[r]);
    for (int r = 0; r < s.receivers; ++r) out.f32(s.stability[r]);
    for (int r = 0; r < s.receivers; ++r) out.u8(s.state[r]);
}

void writeFloats(ByteWriter& out, const std::vector<float>& values) {
    for (float v : values) out.f32(v);
}
}

void writeStatusBlock(ByteWriter& out, const StatusSnapshot& s) {
    out.i32(s.time).u8(s.gpsPresent).i32(s.gpsClockUpdate).i32(s.gpsPositionFix);
    // The position is written only with a GPS position fix, and the azimuth and elevation only
    // with a positioner.
    if (s.gpsPositionFix != 0) out.f32(s.longitude).f32(s.latitude);
    out.f32(s.environment).f32(s.pressure).u8(s.rain).u8(s.positioner);
    if (s.positioner) out.f32(s.azimuth).f32(s.elevation);
    writeReceivers(out, s);
    out.i32(s.diskMegabytes).u8(s.mode);
}

void writeIdentity(ByteWriter& out, const IdentityFacts& id, const StatusSnapshot& s) {
    out.u8(id.model).i32(static_cast<int32_t>(id.frequencies.size()));
    writeFloats(out, id.frequencies);
    // The zero after the calibration mask is written as a fixed field.
    out.i32(id.calibrationMask).i32(0).i32(s.time).u8(id.circular ? 1 : 0);
    writeText(out, id.name);
    out.f32(id.softwareVersion).u8(s.gpsPresent).i32(s.gpsClockUpdate).i32(s.gpsPositionFix);
    if (s.gpsPositionFix != 0) out.f32(s.longitude).f32(s.latitude);
    out.f32(s.environment).f32(s.pressure).u8(s.rain).u8(id.mainController).u8(s.positioner);
    if (s.positioner) {
        out.f32(s.azimuth).f32(s.elevation);
        // The driver parameters follow the angles, so they too appear only with a positioner.
        for (int32_t p : id.driverParameters) out.i32(p);
    }
    writeReceivers(out, s);
    out.i32(s.diskMegabytes);
    // The configuration is exactly five bytes, with no count before it.
    for (uint8_t c : id.configuration) out.u8(c);
    out.u8(s.mode).i32(id.modeValue).i32(static_cast<int32_t>(id.drives.size()));
    for (const auto& d : id.drives) out.countedString(d);
    out.u8(id.passwordCheck ? 1 : 0).i32(id.adminChecksum);
}

void writeMeasurementInfo(ByteWriter& out, const MeasurementInfo& info) {
    out.i32(info.start).i32(info.stop).i32(info.duration).i32(info.fileBackup).i32(info.repetition)
        .i32(info.repetitions).i32(static_cast<int32_t>(info.names.size()));
    for (const auto& name : info.names) writeText(out, name);
    out.i32(info.current);
    writeText(out, info.baseName);
}

void writeSkyTipResult(ByteWriter& out, const SkyTipResult& r) {
    out.i32(r.time);
    // Five float blocks of 2n values each, with no counts; their length follows from the channel
    // count.
    for (const auto* block : {&r.gain, &r.systemTemperature, &r.correlation, &r.chiSquare, &r.noiseTemperature})
        writeFloats(out, *block);
    for (int32_t status : r.status) out.i32(status);
    out.i32(static_cast<int32_t>(r.airmass.size()));
    writeFloats(out, r.airmass);
    writeFloats(out, r.voltages);
    // Fits are written only for channels with a non-zero status, each as k opacities followed by
    // intercept and slope, so a reader finds them from the status block.
    for (size_t c = 0; c < r.status.size(); ++c) {
        if (r.status[c] == 0) continue;
        writeFloats(out, r.fits[c].opacities);
        out.f32(r.fits[c].intercept).f32(r.fits[c].slope);
    }
}

void writeMeasurementData(ByteWriter& out, const StatusSnapshot& s, const TriggerState& trigger, const Delivery& d,
                          bool skyTipRunning) {
    // Unlike the status block, this reply puts the mode right after the time and carries no
    // GPS-present byte.
    out.i32(s.time).u8(s.mode).i32(s.gpsClockUpdate).i32(s.gpsPositionFix);
    if (s.gpsPositionFix != 0) out.f32(s.longitude).f32(s.latitude);
    out.f32(s.environment).f32(s.pressure).u8(s.rain).u8(s.positioner);
    if (s.positioner) out.f32(s.azimuth).f32(s.elevation);
    writeReceivers(out, s);
    out.i32(s.diskMegabytes).i32(trigger.waiting).i32(trigger.time);
    // Each record kind has a presence byte before it, in the order info, brightness, tracking,
    // housekeeping; the sky-tip running flag comes before the sky-tip presence byte.
    out.u8(d.info ? 1 : 0);
    if (d.info) writeMeasurementInfo(out, *d.info);
    out.u8(d.brt ? 1 : 0);
    if (d.brt) {
        out.i32(d.brt->time);
        writeFloats(out, d.brt->values);
    }
    out.u8(d.trk ? 1 : 0);
    if (d.trk) {
        out.i32(d.trk->time);
        // All tracking counts are written as 16-bit values, with no count, before the block's two
        // angles.
        for (uint16_t c : d.trk->counts) out.u16(c);
        out.f32(d.trk->elevation).f32(d.trk->azimuth);
    }
    out.u8(d.hkd ? 1 : 0);
    if (d.hkd) {
        out.i32(d.hkd->time);
        writeFloats(out, d.hkd->values);
    }
    out.u8(skyTipRunning ? 1 : 0).u8(d.skyTip ? 1 : 0);
    if (d.skyTip) writeSkyTipResult(out, *d.skyTip);
}

} // namespace kalto::sim
