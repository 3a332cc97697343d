/*
 * Maps the positioner commands to world.positioner. Several command codes share one handler and
 * are told apart by request.code. Target angles and the azimuth offset are checked for finite
 * values, and bad ones are dropped without any reply. Driver parameters are stored only as a
 * complete set of six valid values.
 */
#include <cmath>
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

void elevationAzimuth(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.f32(static_cast<float>(world.positioner.elevation())).f32(static_cast<float>(world.positioner.azimuth()));
}

void loadDriverParameters(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.u8(world.positioner.present() ? 1 : 0);
    // An absent positioner answers with the 0 flag and no parameters.
    if (!world.positioner.present()) return; // the flag alone
    for (int32_t p : world.positioner.driverParameters()) reply.i32(p);
}

void storeDriverParameters(World& world, const ParsedRequest& request, ByteWriter&) {
    std::array<int32_t, 6> p{};
    for (int i = 0; i < 6; ++i) {
        // One value outside 1..1000 drops the whole set, and the stored parameters stay unchanged.
        if (request.ints[i] < 1 || request.ints[i] > 1000) return; // the controller refuses such a set
        p[i] = request.ints[i];
    }
    world.positioner.setDriverParameters(p);
}

void manualMove(World& world, const ParsedRequest& request, ByteWriter&) {
    auto& p = world.positioner;
    // One handler serves all ten manual-move codes; an unknown code does nothing.
    switch (request.code) {
    case POSI_AZ_SLOW_CW: p.moveAzimuth(+1, false); break;
    case POSI_AZ_SLOW_CCW: p.moveAzimuth(-1, false); break;
    case POSI_AZ_FAST_CW: p.moveAzimuth(+1, true); break;
    case POSI_AZ_FAST_CCW: p.moveAzimuth(-1, true); break;
    case POSI_AZ_STOP: p.stopAzimuth(); break;
    case POSI_EL_SLOW_UP: p.moveElevation(+1, false); break;
    case POSI_EL_SLOW_DWN: p.moveElevation(-1, false); break;
    case POSI_EL_FAST_UP: p.moveElevation(+1, true); break;
    case POSI_EL_FAST_DWN: p.moveElevation(-1, true); break;
    case POSI_EL_STOP: p.stopElevation(); break;
    default: break;
    }
}

void zeroHere(World& world, const ParsedRequest& request, ByteWriter&) {
    // Any code other than POSI_EL_ZERO zeroes the azimuth.
    if (request.code == POSI_EL_ZERO) world.positioner.zeroElevationHere();
    else world.positioner.zeroAzimuthHere();
}

void gotoAngles(World& world, const ParsedRequest& request, ByteWriter&) {
    if (std::isfinite(request.floats[0]) && std::isfinite(request.floats[1]))
        world.positioner.gotoAngles(request.floats[0], request.floats[1]);
}

void gotoElevation(World& world, const ParsedRequest& request, ByteWriter&) {
    if (std::isfinite(request.floats[0])) world.positioner.gotoElevation(request.floats[0]);
}

void gotoAzimuth(World& world, const ParsedRequest& request, ByteWriter&) {
    if (std::isfinite(request.floats[0])) world.positioner.gotoAzimuth(request.floats[0]);
}

void randomMove(World& world, const ParsedRequest& request, ByteWriter&) {
    // The random move is seeded from the configuration seed; any other code stops it.
    if (request.code == POSI_START_RAND) world.positioner.startRandomMove(world.config().seed);
    else world.positioner.stopRandomMove();
}

void emergencyStop(World& world, const ParsedRequest&, ByteWriter&) { world.positioner.emergencyStop(); }

void setAzimuthOffset(World& world, const ParsedRequest& request, ByteWriter&) {
    const float offset = request.floats[0];
    // Only offsets strictly within ±360 degrees are kept.
    if (std::isfinite(offset) && std::fabs(offset) < 360) world.positioner.setAzimuthOffset(offset);
}

void azimuthOffset(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.f32(world.positioner.azimuthOffset());
}

} // namespace kalto::sim::commands
