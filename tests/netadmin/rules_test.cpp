/*
 * Covers the host-side rules without touching the kernel: the IPv4 word and mask helpers, the
 * dotted-quad entry fields, resolver file parsing and adapter classification. It also covers the
 * table of active adapters built from a NetworkSnapshot, the host address chosen towards a peer,
 * and the exact CR LF log text. sampleSnapshot feeds the adapter, link-binding and log tests, so
 * changing it moves the expectations of all three.
 */
#include <gtest/gtest.h>
#include <net/if_arp.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include "common/ipv4.h"
#include "link/link_settings.h"
#include "netadmin/adapter_table.h"
#include "netadmin/host_adapters.h"
#include "netadmin/ip_log.h"
#include "netadmin/octet_fields.h"
#include "netadmin/resolver_conf.h"

namespace kalto {
namespace {

uint32_t ip(const char* text) { return *ipv4FromText(text); }

TEST(NetworkWords, FirstOctetInTheLowestByte) {
    // The first octet sits in the lowest byte: 192 is 0xC0 at the bottom and 1 is at the top,
    // giving 0x0100A8C0.
    EXPECT_EQ(ip("192.168.0.1"), 0x0100A8C0u);
    EXPECT_EQ(maskOfPrefix(24), ip("255.255.255.0"));
    EXPECT_EQ(maskOfPrefix(0), 0u);
    EXPECT_EQ(maskOfPrefix(32), 0xFFFFFFFFu);
    // A 12-bit prefix is eight ones and then four more, so 255 and then 0xF0, which is
    // 255.240.0.0.
    EXPECT_EQ(maskOfPrefix(12), ip("255.240.0.0"));
    EXPECT_EQ(kFilledSubnetMask, ip("255.255.255.0"));
}

TEST(OctetFields, ParseRefusesAnyFieldThatIsNotAnOctet) {
    struct Case {
        OctetTexts fields;
        std::optional<uint32_t> value;
    };
    // Spaces around a field are trimmed. An empty field, a value over 255, a non-digit, a leading
    // zero or a sign makes the whole address nullopt.
    const Case cases[] = {
        {{"192", "168", "0", "1"}, 0x0100A8C0u},
        {{" 10", "0 ", "0", "7"}, ip("10.0.0.7")},
        {{"192", "168", "", "1"}, std::nullopt},
        {{"192", "256", "0", "1"}, std::nullopt},
        {{"192", "1a", "0", "1"}, std::nullopt},
        {{"192", "0168", "0", "1"}, std::nullopt},
        {{"-1", "0", "0", "1"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseOctetFields(c.fields), c.value) << c.fields[0] << "." << c.fields[1];
    // The reverse conversion gives plain decimal text, one per octet.
    EXPECT_EQ(octetTexts(0x0100A8C0u), (OctetTexts{"192", "168", "0", "1"}));
}

TEST(OctetFields, ThirdDigitMovesOnAndAnEmptyGatewayTakesTheAddress) {
    // A field is complete only at three characters that are all digits.
    EXPECT_TRUE(octetFieldComplete("255"));
    EXPECT_FALSE(octetFieldComplete("25"));
    EXPECT_FALSE(octetFieldComplete("2a5"));
    const OctetTexts address{"10", "1", "2", "3"};
    EXPECT_EQ(gatewayAfterLeaving({"10", "0", "0", "0"}, address), address);
    EXPECT_EQ(gatewayAfterLeaving({"", "", "", ""}, address), address);
    EXPECT_EQ(gatewayAfterLeaving({"10", "0", "0", "1"}, address), std::nullopt);
}

TEST(ResolverConf, NameServersInOrderAndTheDomain) {
    // The text mixes CR LF line ends, comments, an IPv6 nameserver, a trailing comment, a tab
    // separator and an out-of-range address. Only the two valid IPv4 servers survive, in file
    // order, and the first search entry becomes the domain.
    const auto settings = parseResolverConf("# made by hand\r\nsearch lab.example site.example\n"
                                            "nameserver 10.0.0.53\nnameserver ::1\n  nameserver\t10.0.0.54 # second\n"
                                            "options edns0\nnameserver 999.1.1.1\n");
    EXPECT_EQ(settings.nameServers, (std::vector<uint32_t>{ip("10.0.0.53"), ip("10.0.0.54")}));
    EXPECT_EQ(settings.domainName, "lab.example");
    // With a domain line followed by a search line, the domain line's name is kept.
    EXPECT_EQ(parseResolverConf("domain site.example\nsearch other.example\n").domainName, "site.example");
    EXPECT_TRUE(parseResolverConf("").nameServers.empty());
}

// The MAC is 02-00-00-00-00 followed by the index, so the signature and the log lines can be
// predicted from the index.
KernelLink link(int index, const std::string& name, uint16_t type, uint32_t flags, std::string kind = {}) {
    KernelLink l;
    l.index = index;
    l.name = name;
    l.hardwareType = type;
    l.flags = flags;
    l.kind = std::move(kind);
    l.hardwareAddress = {0x02, 0, 0, 0, 0, static_cast<uint8_t>(index)};
    return l;
}

// The up and running flags, which an adapter needs to count as active.
constexpr uint32_t kActive = IFF_UP | IFF_RUNNING;

TEST(AdapterTable, KindsAsTheHostListsThem) {
    struct Case {
        KernelLink link;
        bool wireless;
        bool vpn;
        std::optional<AdapterKind> kind;
    };
    // The vpn flag decides whether point-to-point links count: ppp0 and tun0 are listed only when
    // it is true. Loopback and the CAN link are never listed. An Ethernet-type link is Wireless
    // when the details passed in mark it so.
    const Case cases[] = {
        {link(1, "lo", ARPHRD_LOOPBACK, kActive | IFF_LOOPBACK), false, true, std::nullopt},
        {link(2, "eth0", ARPHRD_ETHER, kActive), false, false, AdapterKind::Ethernet},
        {link(3, "wlan0", ARPHRD_ETHER, kActive), true, false, AdapterKind::Wireless},
        {link(4, "ppp0", ARPHRD_PPP, kActive | IFF_POINTOPOINT), false, false, std::nullopt},
        {link(4, "ppp0", ARPHRD_PPP, kActive | IFF_POINTOPOINT), false, true, AdapterKind::PointToPoint},
        {link(5, "tun0", ARPHRD_NONE, kActive), false, true, AdapterKind::PointToPoint},
        {link(6, "can0", ARPHRD_CAN, kActive), false, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(adapterKindOf(c.link, {c.wireless, {}}, c.vpn), c.kind) << c.link.name << " vpn " << c.vpn;
}

// Four links, not in index order: wlan0 with a non-permanent address, loopback, eth0 of veth kind
// with two permanent addresses, and eth1, which is up but has no carrier.
NetworkSnapshot sampleSnapshot() {
    NetworkSnapshot s;
    s.linksRead = s.addressesRead = s.routesRead = s.resolverRead = true;
    s.links = {link(5, "wlan0", ARPHRD_ETHER, kActive), link(1, "lo", ARPHRD_LOOPBACK, kActive | IFF_LOOPBACK),
               link(2, "eth0", ARPHRD_ETHER, kActive, "veth"), link(3, "eth1", ARPHRD_ETHER, IFF_UP)};
    // The details for index 5: wireless, with the driver name that its description uses.
    s.details[5] = {true, "iwlwifi"};
    s.addresses = {{1, 8, ip("127.0.0.1"), true}, {2, 24, ip("192.168.0.10"), true}, {2, 16, ip("10.5.0.1"), true},
                   {5, 24, ip("172.16.1.20"), false}};
    // Field order is destination, prefix length, gateway, output interface, type, protocol,
    // metric. There are two default routes on eth0, with metrics 1 and 50, and the worse one is
    // listed first so that choosing the lower metric is tested apart from list order.
    KernelRoute viaEth{0, 0, ip("192.168.0.254"), 2, RTN_UNICAST, RTPROT_STATIC, 1};
    KernelRoute viaEthWorse{0, 0, ip("192.168.0.253"), 2, RTN_UNICAST, RTPROT_STATIC, 50};
    KernelRoute onLink{ip("192.168.0.0"), 24, 0, 2, RTN_UNICAST, RTPROT_KERNEL, 0};
    // An unreachable route with no interface, which the log reports as INVALID ROUTE.
    KernelRoute refused{ip("10.99.0.0"), 16, 0, 0, RTN_UNREACHABLE, RTPROT_BOOT, 0};
    s.routes = {viaEthWorse, viaEth, onLink, refused};
    s.resolver = {{ip("192.168.0.53"), ip("192.168.0.54")}, "lab.example"};
    s.hostName = "hostpc";
    return s;
}

TEST(AdapterTable, ActiveAdaptersInIndexOrderWithTheirSettings) {
    const auto adapters = activeAdapters(sampleSnapshot(), false);
    // Adapters come out sorted by index, so eth0 (2) comes before wlan0 (5).
    ASSERT_EQ(adapters.size(), 2u); // no loopback, no adapter without carrier
    const HostAdapter& eth = adapters[0];
    EXPECT_EQ(eth.name, "eth0");
    EXPECT_EQ(eth.description, "veth Ethernet adapter");
    // The signature is the index, a slash, then the MAC in hyphenated hex.
    EXPECT_EQ(eth.signature, "2/02-00-00-00-00-02");
    // The adapter's first address, with the mask taken from its /24 prefix.
    EXPECT_EQ(eth.address, ip("192.168.0.10"));
    EXPECT_EQ(eth.mask, ip("255.255.255.0"));
    EXPECT_EQ(eth.gateway, ip("192.168.0.254")); // the default route of lowest metric
    EXPECT_EQ(eth.dns, ip("192.168.0.53"));
    // Both eth0 addresses are kept.
    EXPECT_EQ(eth.addresses.size(), 2u);
    EXPECT_STREQ(adapterTypeText(eth), "Static IP");
    const HostAdapter& wlan = adapters[1];
    EXPECT_EQ(wlan.kind, AdapterKind::Wireless);
    EXPECT_EQ(wlan.description, "iwlwifi wireless adapter");
    EXPECT_STREQ(adapterTypeText(wlan), "Dynamic IP");
    // No default route uses wlan0, so its gateway is 0.
    EXPECT_EQ(wlan.gateway, 0u);
    EXPECT_EQ(hardwareAddressText({0x00, 0x1B, 0xAF, 0x0C}), "00-1B-AF-0C");
}

TEST(AdapterTable, HostAddressOnTheRadiometersSubnet) {
    const auto adapters = activeAdapters(sampleSnapshot(), false);
    EXPECT_EQ(adapterAddressTowards(adapters, ip("10.5.200.1")), ip("10.5.0.1"));
    EXPECT_EQ(adapterAddressTowards(adapters, ip("172.16.1.1")), ip("172.16.1.20"));
    // No adapter's subnet holds this address, and having a default route does not make it match.
    EXPECT_EQ(adapterAddressTowards(adapters, ip("8.8.8.8")), std::nullopt);
}

TEST(AdapterTable, TheLinkBindsToTheAdapterOnTheRadiometersSubnetElseToTheRoutedAddress) {
    const auto adapters = activeAdapters(sampleSnapshot(), false);
    LinkSettings settings;
    settings.setHostAddressChooser([&](uint32_t destination) { return adapterAddressTowards(adapters, destination); });
    EXPECT_EQ(settings.hostAddressFor(ip("192.168.0.1")), ip("192.168.0.10"));
    EXPECT_EQ(settings.hostAddressFor(ip("127.0.0.1")), ip("127.0.0.1"));
}

// Splits on CR LF. A trailing piece without CR LF fails the expectation and is dropped, and empty
// text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        out.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

TEST(IpLog, LinesInTheirOrderEachEndingInCrLf) {
    const NetworkSnapshot snapshot = sampleSnapshot();
    const auto adapters = activeAdapters(snapshot, false);
    const std::string text = ipLogText(snapshot, adapters, DnsLookup{"radiometer.lab", {ip("192.168.0.1")}});
    // The first LF must come straight after a CR.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // Routes appear in snapshot order with raw protocol numbers: static 4, kernel 2, boot 3. The
    // on-link route reads as LOCAL ROUTE and the unreachable one as INVALID ROUTE. Each mask comes
    // from the prefix length. Address lines are numbered (adapter, address), and each one repeats
    // its adapter's gateway.
    const std::vector<std::string> expected = {
        "GetAdaptersAddresses: SUCCESS", "Active Adapter Found: Yes",
        "_________________Determine Routing Settings________________",
        "NextHop: 192.168.0.253", "Mask: 0.0.0.0", "IfIndex: 2", "Type: REMOTE ROUTE", "Protocol: 4", "Age: 0", "Metric1: 50",
        "NextHop: 192.168.0.254", "Mask: 0.0.0.0", "IfIndex: 2", "Type: REMOTE ROUTE", "Protocol: 4", "Age: 0", "Metric1: 1",
        "NextHop: 0.0.0.0", "Mask: 255.255.255.0", "IfIndex: 2", "Type: LOCAL ROUTE", "Protocol: 2", "Age: 0", "Metric1: 0",
        "NextHop: 0.0.0.0", "Mask: 255.255.0.0", "IfIndex: 0", "Type: INVALID ROUTE", "Protocol: 3", "Age: 0", "Metric1: 0",
        std::string(59, '_'),
        "GetAdaptersInfo: SUCCESS",
        "Active Adapter Found: YES(1)", "Adapter Name: eth0", "Adapter Descript.: veth Ethernet adapter",
        "Adapter Signature: 2/02-00-00-00-00-02", "Adapter Index: 2",
        "IP Address (1,1): 192.168.0.10", "Subnet Mask (1,1): 255.255.255.0", "IP Context (1,1): 2",
        "Std. Gateway (1,1): 192.168.0.254",
        "IP Address (1,2): 10.5.0.1", "Subnet Mask (1,2): 255.255.0.0", "IP Context (1,2): 2",
        "Std. Gateway (1,2): 192.168.0.254",
        "Active Adapter Found: YES(2)", "Adapter Name: wlan0", "Adapter Descript.: iwlwifi wireless adapter",
        "Adapter Signature: 5/02-00-00-00-00-05", "Adapter Index: 5",
        "IP Address (2,1): 172.16.1.20", "Subnet Mask (2,1): 255.255.255.0", "IP Context (2,1): 5",
        "Std. Gateway (2,1): 0.0.0.0",
        "Host Name: hostpc", "Domain Name: lab.example", "DNS Servers:", "192.168.0.53", "192.168.0.54",
        std::string(59, '-'),
        "Trying to Resolve DNS Name...", "Resolved Address 1: 192.168.0.1", "SUCCESS",
    };
    EXPECT_EQ(lines(text), expected);
}

TEST(IpLog, FailuresAndNoAdapters) {
    // A default snapshot has every read flag false and no data, so each section reports failure
    // and the route section stays empty.
    NetworkSnapshot snapshot;
    const auto log = lines(ipLogText(snapshot, {}, DnsLookup{"nowhere.invalid", {}}));
    const std::vector<std::string> expected = {
        "GetAdaptersAddresses: FAILED", "Active Adapter Found: NO",
        "_________________Determine Routing Settings________________", std::string(59, '_'),
        "GetAdaptersInfo: FAILED", "Call to GetNetworkParams failed", std::string(59, '-'),
        "Trying to Resolve DNS Name...", "Could not resolve DNS address: nowhere.invalid",
    };
    EXPECT_EQ(log, expected);
}

} // namespace
} // namespace kalto
