/*
 * Handles status, identity, restart, recovery, configuration, password and network commands on the
 * World's shared state. Restarts set an offline time through shutDown, and shutdown only raises a
 * link flag. A network change reports which fields changed as a bitmask and, when the address or
 * the port changed, asks the link to move its listener.
 */
#include "protocol/command_codes.h"
#include "protocol/commands.h"
#include "radiometer_world.h"

namespace kalto::sim::commands {

void groupInfo(World& world, const ParsedRequest&, ByteWriter& reply) { writeStatusBlock(reply, world.status()); }

void identity(World& world, const ParsedRequest&, ByteWriter& reply) {
    writeIdentity(reply, world.identity(), world.status());
}

// Handles codes that only need the echoed code byte as a reply.
void acknowledge(World&, const ParsedRequest&, ByteWriter&) {}

void reloadSoftware(World& world, const ParsedRequest&, ByteWriter&) {
    // Offline for half of a reboot's time: 60 configured seconds give 30.
    world.shutDown(world.settings().offlineSeconds / 2);
}

void reboot(World& world, const ParsedRequest&, ByteWriter&) { world.shutDown(world.settings().offlineSeconds); }

void shutdown(World& world, const ParsedRequest&, ByteWriter&) { world.link.shutdown = true; }

void recoveryStatus(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.u8(world.diagnostics.recovery ? 1 : 0);
}

void setRecovery(World& world, const ParsedRequest&, ByteWriter&) { world.diagnostics.recovery = true; }

void clearRecovery(World& world, const ParsedRequest&, ByteWriter&) { world.diagnostics.recovery = false; }

void storeConfiguration(World& world, const ParsedRequest& request, ByteWriter&) {
    // List positions of noise-switch delay (10 entries), embedded PC (2), GPS clock type (3),
    // filter depth (5) and overhead (9); a position outside its list keeps the stored one.
    static constexpr int32_t kEntries[5] = {10, 2, 3, 5, 9};
    for (int i = 0; i < 5; ++i)
        if (request.ints[i] >= 0 && request.ints[i] < kEntries[i]) world.diagnostics.configuration[i] = request.ints[i];
}

void changePassword(World& world, const ParsedRequest& request, ByteWriter&) {
    world.passwords.checkEnabled = request.ints[0] != 0;
    // The user value is taken from the request header's checksum field, not from the payload.
    world.passwords.user = request.checksum;
}

void passwordStatus(World& world, const ParsedRequest&, ByteWriter& reply) {
    reply.u8(world.passwords.checkEnabled ? 1 : 0).i32(world.passwords.admin).i32(world.passwords.user);
}

void changeAdminPassword(World& world, const ParsedRequest& request, ByteWriter&) {
    world.passwords.admin = request.ints[0];
}

void serverAddresses(World& world, const ParsedRequest&, ByteWriter& reply) {
    const auto& n = world.network;
    reply.u32(n.address).u32(n.mask).u32(n.gateway);
    // The port goes out as two bytes, most significant first, unlike the three 32-bit words before
    // it.
    writeU16BigEndian(reply, n.port);
}

void setServerAddresses(World& world, const ParsedRequest& request, ByteWriter& reply) {
    auto& n = world.network;
    const auto address = static_cast<uint32_t>(request.ints[0]);
    const auto mask = static_cast<uint32_t>(request.ints[1]);
    const auto gateway = static_cast<uint32_t>(request.ints[2]);
    const auto port = static_cast<uint16_t>(request.ints[3]);
    // Bit 0 address, bit 1 mask, bit 2 gateway, bit 3 port changed.
    int32_t status = 0;
    if (address != n.address) status |= 1;
    if (mask != n.mask) status |= 2;
    if (gateway != n.gateway) status |= 4;
    // A port of 0 means "keep the current port" and is never reported as a change.
    if (port != n.port && port != 0) status |= 8;
    n.address = address;
    n.mask = mask;
    n.gateway = gateway;
    if (port != 0) n.port = port;
    // For example, changing only the mask returns 2 and leaves the listener in place; a new
    // address or port returns bit 1 or 8 and moves it.
    if (status & (1 | 8)) world.link.moveListener = true;
    reply.i32(status);
}

void homeDirectory(World& world, const ParsedRequest&, ByteWriter& reply) {
    writeText(reply, world.files.homeDirectory());
}

} // namespace kalto::sim::commands
