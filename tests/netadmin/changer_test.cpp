/*
 * Tests the pure helpers that turn an adapter change into command lines: prefixOfMask,
 * ipCommandsFor for the ip tool, nmcliCommandsFor for NetworkManager, and nmcliManagedConnection,
 * which reads nmcli's device state and connection output. Each expected command is compared as a
 * vector of arguments, so the order and spelling of every argument matter.
 */
#include <gtest/gtest.h>
#include "common/ipv4.h"
#include "netadmin/network_changer.h"

namespace kalto {
namespace {

// Dereferences the optional without checking, so it is only called with valid dotted literals.
uint32_t ip(const char* text) { return *ipv4FromText(text); }

using Commands = std::vector<std::vector<std::string>>;

TEST(NetworkChanger, PrefixOfContiguousMasksOnly) {
    EXPECT_EQ(prefixOfMask(ip("255.255.255.0")), 24);
    EXPECT_EQ(prefixOfMask(ip("255.255.128.0")), 17);
    EXPECT_EQ(prefixOfMask(0), 0);
    EXPECT_EQ(prefixOfMask(0xFFFFFFFFu), 32);
    EXPECT_EQ(prefixOfMask(ip("255.0.255.0")), std::nullopt);
    EXPECT_EQ(prefixOfMask(ip("0.255.255.255")), std::nullopt);
}

TEST(NetworkChanger, IpReplacesTheAddressAndRoutesThroughTheGatewayWithMetricOne) {
    const AdapterChange change{"eth1", ip("192.168.0.5"), ip("255.255.255.0"), ip("192.168.0.1")};
    EXPECT_EQ(ipCommandsFor(change),
              (Commands{{"ip", "-4", "address", "flush", "dev", "eth1"},
                        {"ip", "-4", "address", "replace", "192.168.0.5/24", "dev", "eth1"},
                        {"ip", "-4", "route", "replace", "default", "via", "192.168.0.1", "dev", "eth1", "metric", "1"}}));
    // Peer-to-peer: the gateway is the adapter's own address, the radiometer is on the cable.
    const AdapterChange cable{"eth1", ip("192.168.0.5"), ip("255.255.255.0"), ip("192.168.0.5")};
    // When the gateway equals the adapter's own address, the default route command is dropped,
    // leaving only flush and replace.
    EXPECT_EQ(ipCommandsFor(cable).size(), 2u);
    // A non-contiguous mask has no prefix, so no commands are produced at all.
    EXPECT_TRUE(ipCommandsFor({"eth1", ip("192.168.0.5"), ip("255.0.255.0"), 0}).empty());
}

TEST(NetworkChanger, NmcliEditsTheDevicesConnectionOrAddsOne) {
    const AdapterChange change{"enp3s0", ip("10.0.0.9"), ip("255.255.0.0"), ip("10.0.0.1")};
    EXPECT_EQ(nmcliCommandsFor(change, "Wired connection 1"),
              (Commands{{"nmcli", "connection", "modify", "Wired connection 1", "ipv4.method", "manual", "ipv4.addresses",
                         "10.0.0.9/16", "ipv4.gateway", "10.0.0.1", "ipv4.route-metric", "1"},
                        {"nmcli", "connection", "up", "Wired connection 1", "ifname", "enp3s0"}}));
    // With no existing connection name, a new ethernet connection named "KALTO " plus the device
    // is added and then brought up by that name.
    const Commands added = nmcliCommandsFor(change, "");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(added[0].begin(), added[0].begin() + 9),
              (std::vector<std::string>{"nmcli", "connection", "add", "type", "ethernet", "ifname", "enp3s0", "con-name",
                                        "KALTO enp3s0"}));
    EXPECT_EQ(added[1][3], "KALTO enp3s0");
}

TEST(NetworkChanger, NmcliManagesADeviceUnlessItSaysUnmanaged) {
    // The first line is the device state and the second the connection name; a disconnected device
    // is managed but has no connection, giving an empty string, while unmanaged, error or empty
    // output gives nullopt.
    EXPECT_EQ(nmcliManagedConnection("100 (connected)\nWired connection 1\n"), "Wired connection 1");
    EXPECT_EQ(nmcliManagedConnection("30 (disconnected)\n\n"), "");
    EXPECT_EQ(nmcliManagedConnection("10 (unmanaged)\n\n"), std::nullopt);
    EXPECT_EQ(nmcliManagedConnection("Error: Device 'x' not found.\n"), std::nullopt);
    EXPECT_EQ(nmcliManagedConnection(""), std::nullopt);
}

} // namespace
} // namespace kalto
