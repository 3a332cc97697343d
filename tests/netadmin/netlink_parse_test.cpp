/*
 * Feeds parseLinkDump, parseAddressDump and parseRouteDump hand-built dumps from NetlinkBytes and
 * checks which messages each keeps and which attributes fill the results. The cases pin the
 * parsers' choices: IFA_LOCAL wins over IFA_ADDRESS, IPv6 is dropped, the local routing table is
 * dropped, and any cut of an answer is read without going past its end.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <net/if_arp.h>
#include "common/ipv4.h"
#include "netadmin/netlink_parse.h"
#include "netlink_bytes.h"

namespace kalto {
namespace {

using testing::NetlinkBytes;

uint32_t ip(const char* text) { return *ipv4FromText(text); }

// Two link messages and then DONE: loopback at index 1 with no hardware address, and Ethernet at
// index 3 with a MAC and a nested kind. The truncation test reuses this answer.
std::vector<uint8_t> sampleLinks() {
    ifinfomsg loopback{};
    loopback.ifi_index = 1;
    loopback.ifi_type = ARPHRD_LOOPBACK;
    loopback.ifi_flags = IFF_UP | IFF_LOOPBACK | IFF_RUNNING;
    ifinfomsg ethernet{};
    ethernet.ifi_index = 3;
    ethernet.ifi_type = ARPHRD_ETHER;
    ethernet.ifi_flags = IFF_UP | IFF_RUNNING;
    const uint8_t mac[] = {0x02, 0xAB, 0x00, 0x10, 0x20, 0xFE};
    const std::string kind = "veth";
    // IFLA_LINKINFO nests IFLA_INFO_KIND.
    const rtattr kindHeader{static_cast<uint16_t>(sizeof(rtattr) + kind.size() + 1), IFLA_INFO_KIND};
    std::vector<uint8_t> info(sizeof kindHeader);
    std::memcpy(info.data(), &kindHeader, sizeof kindHeader);
    info.insert(info.end(), kind.begin(), kind.end());
    while (info.size() % 4 || info.size() < sizeof kindHeader + kind.size() + 1) info.push_back(0);
    NetlinkBytes b;
    b.message(RTM_NEWLINK, loopback).text(IFLA_IFNAME, "lo");
    b.message(RTM_NEWLINK, ethernet).text(IFLA_IFNAME, "k0").attribute(IFLA_ADDRESS, mac, sizeof mac)
        .attribute(IFLA_LINKINFO, info.data(), info.size());
    return b.done().bytes();
}

TEST(NetlinkParse, LinksCarryIndexTypeFlagsNameHardwareAddressAndKind) {
    const auto links = parseLinkDump(sampleLinks());
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].name, "lo");
    EXPECT_EQ(links[0].hardwareType, ARPHRD_LOOPBACK);
    EXPECT_EQ(links[1].index, 3);
    EXPECT_EQ(links[1].name, "k0");
    EXPECT_EQ(links[1].kind, "veth");
    EXPECT_EQ(links[1].hardwareAddress, (std::vector<uint8_t>{0x02, 0xAB, 0x00, 0x10, 0x20, 0xFE}));
    EXPECT_TRUE(links[1].flags & IFF_RUNNING);
}

TEST(NetlinkParse, AddressesTakeTheLocalAddressAndTellALeasedOne) {
    // The initialiser order is family, prefix length, flags, scope, interface index.
    ifaddrmsg fixed{AF_INET, 24, IFA_F_PERMANENT, 0, 3};
    ifaddrmsg leased{AF_INET, 16, 0, 0, 4};
    ifaddrmsg peer{AF_INET, 32, IFA_F_PERMANENT, 0, 5};
    ifaddrmsg v6{AF_INET6, 64, 0, 0, 3};
    NetlinkBytes b;
    b.message(RTM_NEWADDR, fixed).u32(IFA_ADDRESS, ip("192.168.0.10")).u32(IFA_LOCAL, ip("192.168.0.10"));
    // There is no IFA_F_PERMANENT in the header and IFA_FLAGS is 0, so this address must come out
    // as not permanent.
    b.message(RTM_NEWADDR, leased).u32(IFA_ADDRESS, ip("10.1.2.3")).u32(IFA_FLAGS, 0);
    // In the point-to-point form the local and peer addresses differ, and the parser must keep
    // IFA_LOCAL.
    b.message(RTM_NEWADDR, peer).u32(IFA_LOCAL, ip("10.8.0.2")).u32(IFA_ADDRESS, ip("10.8.0.1"));
    // An IPv6 message with no attributes; it must be skipped, so only three results remain.
    b.message(RTM_NEWADDR, v6);
    const auto addresses = parseAddressDump(b.done().bytes());
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_EQ(addresses[0].address, 0x0A00A8C0u);
    EXPECT_EQ(addresses[0].prefixLength, 24);
    EXPECT_TRUE(addresses[0].permanent);
    EXPECT_EQ(addresses[1].address, ip("10.1.2.3"));
    EXPECT_FALSE(addresses[1].permanent);
    EXPECT_EQ(addresses[2].address, ip("10.8.0.2"));
}

TEST(NetlinkParse, RoutesOfTheMainTableOnly) {
    // A default route: rtm_dst_len is 0, in the main table, with the static protocol.
    rtmsg main{};
    main.rtm_family = AF_INET;
    main.rtm_table = RT_TABLE_MAIN;
    main.rtm_protocol = RTPROT_STATIC;
    main.rtm_type = RTN_UNICAST;
    rtmsg local = main;
    local.rtm_table = RT_TABLE_LOCAL;
    local.rtm_type = RTN_LOCAL;
    rtmsg link = main;
    link.rtm_dst_len = 24;
    link.rtm_protocol = RTPROT_KERNEL;
    NetlinkBytes b;
    b.message(RTM_NEWROUTE, main).u32(RTA_GATEWAY, ip("10.0.0.1")).u32(RTA_OIF, 3).u32(RTA_PRIORITY, 1)
        .u32(RTA_TABLE, RT_TABLE_MAIN);
    // A route in the local table, which must be dropped.
    b.message(RTM_NEWROUTE, local).u32(RTA_DST, ip("10.0.0.5")).u32(RTA_OIF, 3).u32(RTA_TABLE, RT_TABLE_LOCAL);
    // This message has no RTA_TABLE, so the table comes from rtm_table in the header, which is
    // main. The on-link /24 route is kept with gateway 0.
    b.message(RTM_NEWROUTE, link).u32(RTA_DST, ip("10.0.0.0")).u32(RTA_OIF, 3);
    const auto routes = parseRouteDump(b.done().bytes());
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].gateway, ip("10.0.0.1"));
    EXPECT_EQ(routes[0].metric, 1u);
    EXPECT_EQ(routes[0].protocol, RTPROT_STATIC);
    EXPECT_EQ(routes[1].destination, ip("10.0.0.0"));
    EXPECT_EQ(routes[1].prefixLength, 24);
    EXPECT_EQ(routes[1].gateway, 0u);
}

TEST(NetlinkParse, EveryCutOfAnAnswerIsReadWithoutReadingPastIt) {
    const auto whole = sampleLinks();
    // Tries every prefix shorter than the whole answer, starting at zero bytes. A cut message may
    // only be dropped, so at most the two links come back. The address and route parsers find none
    // of their own messages in a link dump.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_LE(parseLinkDump(part).size(), 2u);
        EXPECT_TRUE(parseAddressDump(part).empty());
        EXPECT_TRUE(parseRouteDump(part).empty());
    }
}

} // namespace
} // namespace kalto
