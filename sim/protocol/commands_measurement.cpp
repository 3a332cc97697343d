/*
 * Handles batch measurement commands by forwarding them to world.engine. A batch arrives through
 * parseBatchTransfer; starting it first stops any absolute calibration or adjustment scan, so a
 * new batch takes precedence over both. Measurement polls collect the status, trigger, sky-tip
 * flag and queued delivery, log the delivery, and serialise them in one reply.
 */
#include "measurement/batch_parser.h"
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

ParseStatus parseBatchTransfer(RequestReader& in, ParsedRequest& out) {
    auto batch = std::make_shared<Batch>();
    const ParseStatus status = parseBatch(in, *batch);
    // request.batch is set only for a complete parse; transferBatch dereferences it without a
    // check.
    if (status == ParseStatus::Complete) out.batch = std::move(batch);
    return status;
}

void transferBatch(World& world, const ParsedRequest& request, ByteWriter&) {
    world.abscal.cancel(world.now());
    world.adjustment.terminate();
    world.engine.start(*request.batch, world.now());
}

void terminateBatch(World& world, const ParsedRequest&, ByteWriter&) { world.engine.terminate(world.now()); }

void measurementData(World& world, const ParsedRequest&, ByteWriter& reply) {
    // The status first: while records are still queued the mode says the measurement runs.
    const StatusSnapshot status = world.status();
    const TriggerState trigger = world.engine.trigger();
    const bool calibrating = world.engine.skyTipRunning();
    const Delivery delivery = world.engine.takeDelivery();
    // The delivery is logged in world.deliveries before it is serialised.
    world.deliveries.record(delivery);
    writeMeasurementData(reply, status, trigger, delivery, calibrating);
}

void haltMeasurement(World& world, const ParsedRequest&, ByteWriter&) { world.engine.halt(world.now()); }

void continueMeasurement(World& world, const ParsedRequest&, ByteWriter&) { world.engine.resume(world.now()); }

void skyTipTiming(World& world, const ParsedRequest&, ByteWriter& reply) {
    const SkyTipTiming timing = world.engine.skyTipTiming();
    reply.i32(timing.last).i32(timing.next).u8(timing.busy);
}

void startSkyTip(World& world, const ParsedRequest&, ByteWriter&) { world.engine.requestSkyTip(world.now()); }

void removeDefinitions(World& world, const ParsedRequest&, ByteWriter&) { world.engine.forgetStoredDefinitions(); }

} // namespace kalto::sim::commands
