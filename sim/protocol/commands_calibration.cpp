/*
 * Handles the absolute calibration, the adjustment (sun) scan and the per-receiver calibration
 * history. Start requests are refused while another measurement activity runs: a batch or an
 * adjustment scan blocks the absolute calibration, and a batch or the absolute calibration blocks
 * the scan. Any change that saves or deletes a history entry is followed by rewriting the history
 * files on drive C:, so the simulated disk matches world.calibrations.
 */
#include <algorithm>
#include <cmath>
#include "measurement/history_files.h"
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

namespace {
// The host keeps at most this many history entries; older ones are not sent.
constexpr size_t kMaxHistoryEntries = 10000;
// Fixed number of flag slots in the allCalibrations reply, whatever the configured receiver count.
constexpr int kCalibrationSlots = 10;

// The history files on drive C: follow every change of a history.
void rewriteHistoryFiles(World& world) {
    writeHistoryFiles(world.files, world.calibrations, world.instrument.config().frequencies);
}
}

// Reads a mode byte (0 or 1), a float pressure only when the mode is 1, then receiver and seconds.
// The fields are stored as ints {mode, receiver, seconds} and floats {pressure}. Any other mode is
// rejected before more bytes are read.
ParseStatus parseAbsoluteCalibrationStart(RequestReader& in, ParsedRequest& out) {
    uint8_t manual = 0;
    float pressure = 0;
    int32_t receiver = 0, seconds = 0;
    if (!in.u8(manual)) return in.status();
    if (manual > 1) {
        in.reject("pressure mode " + std::to_string(manual) + " not accepted");
        return in.status();
    }
    if (manual == 1) in.f32(pressure);
    in.i32(receiver);
    in.i32(seconds);
    out.ints = {manual, receiver, seconds};
    out.floats = {pressure};
    return in.status();
}

void startAbsoluteCalibration(World& world, const ParsedRequest& request, ByteWriter& reply) {
    // A non-finite pressure falls back to 1013.25; with mode 0 the parser left it at 0.
    const float pressure = std::isfinite(request.floats[0]) ? request.floats[0] : 1013.25f;
    // The reply holds a float even when the start is refused; in that case it is derived from the
    // current weather pressure.
    float nitrogen = AbsoluteCalibration::nitrogenBoilingPoint(static_cast<float>(world.instrument.weather(world.now()).pressure));
    if (world.engine.batchActive() || world.adjustment.active()) {
        reply.f32(nitrogen); // busy measuring: the calibration does not start
        return;
    }
    nitrogen = world.abscal.start(request.ints[0] == 1, pressure, request.ints[1], request.ints[2], world.now());
    reply.f32(nitrogen);
}

void absoluteCalibrationStatus(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto s = world.abscal.status(world.now());
    // Reply order: seconds, phase, H and V voltages, ambient target, environment.
    reply.i32(s.seconds).i32(s.phase).f32(s.voltageH).f32(s.voltageV).f32(s.ambientTarget).f32(s.environment);
}

void continueAbsoluteCalibration(World& world, const ParsedRequest&, ByteWriter&) {
    // The phase must be read before proceed() moves it on, otherwise it could not be told that
    // this step saved the results.
    const bool saving = world.abscal.status(world.now()).phase == AbsoluteCalibration::kResults;
    world.abscal.proceed(world.now());
    if (saving) rewriteHistoryFiles(world);
}

void cancelAbsoluteCalibration(World& world, const ParsedRequest&, ByteWriter&) { world.abscal.cancel(world.now()); }

void absoluteCalibrationResults(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto& r = world.abscal.results();
    // Six pairs of floats, twelve values in this fixed order; the host reads them by position.
    for (const auto* pair : {&r.systemTemperature, &r.gain, &r.noiseDiode, &r.dickeCorrection, &r.leakage, &r.brightness})
        reply.f32((*pair)[0]).f32((*pair)[1]);
}

void startAdjustmentScan(World& world, const ParsedRequest& request, ByteWriter&) {
    // Refused silently while a batch or the absolute calibration runs; the reply stays empty in
    // either case.
    if (world.engine.batchActive() || world.abscal.active()) return;
    world.adjustment.start(request.ints[0] != 0, request.ints[1], request.floats[0], world.now());
}

void adjustmentData(World& world, const ParsedRequest&, ByteWriter& reply) {
    // Time and pointing are always sent, so the host gets a position even when no new scan point
    // is ready.
    reply.i32(world.timestamp())
        .f32(static_cast<float>(world.positioner.azimuth()))
        .f32(static_cast<float>(world.positioner.elevation()));
    AdjustmentPoint point;
    if (!world.adjustment.takePoint(point)) {
        // A 0 flag ends the reply; a 1 flag is followed by index, angle and the point's values.
        reply.u8(0);
        return;
    }
    reply.u8(1).i32(point.index).f32(point.angle);
    for (float v : point.values) reply.f32(v);
}

void terminateAdjustmentScan(World& world, const ParsedRequest&, ByteWriter&) { world.adjustment.terminate(); }

void calibrationEntry(World& world, const ParsedRequest& request, ByteWriter& reply) {
    const int32_t receiver = request.ints[0], index = request.ints[1];
    CalibrationRecord record;
    // An invalid receiver or an index outside the history leaves the record default-constructed,
    // and that record is still written.
    if (world.calibrations.validReceiver(receiver) && index >= 0 &&
        index < static_cast<int32_t>(world.calibrations.history(receiver).size()))
        record = world.calibrations.history(receiver)[index];
    record.write(reply);
}

void allCalibrations(World& world, const ParsedRequest&, ByteWriter& reply) {
    // Receiver count capped at the 10 slots; for example 12 receivers send 10 flags and 10
    // records.
    const int n = std::min(world.calibrations.receivers(), kCalibrationSlots);
    // Always 10 flags: 1 for a slot within the count that has a current calibration, 0 otherwise.
    for (int r = 1; r <= kCalibrationSlots; ++r) reply.i32(r <= n && world.calibrations.hasCurrent(r) ? 1 : 0);
    reply.i32(n);
    for (int r = 1; r <= n; ++r) world.calibrations.current(r).write(reply);
}

void calibrationHistory(World& world, const ParsedRequest& request, ByteWriter& reply) {
    const int32_t receiver = request.ints[0];
    if (!world.calibrations.validReceiver(receiver)) {
        reply.i32(0);
        return;
    }
    const auto& h = world.calibrations.history(receiver);
    // Only the first 10000 entries are listed; the count sent matches the pairs that follow.
    const size_t count = std::min(h.size(), kMaxHistoryEntries);
    reply.i32(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) reply.i32(h[i].type).i32(h[i].time);
}

void useCalibration(World& world, const ParsedRequest& request, ByteWriter&) {
    world.calibrations.makeCurrent(request.ints[0], request.ints[1]);
}

void deleteCalibration(World& world, const ParsedRequest& request, ByteWriter&) {
    // Files are rewritten only when remove() reports that an entry was removed.
    if (world.calibrations.remove(request.ints[0], request.ints[1])) rewriteHistoryFiles(world);
}

} // namespace kalto::sim::commands
