/*
 * Turns the raw bytes of routing-netlink dumps into link, address and route records.
 * forEachMessage walks the netlink headers and hands each message body to a parser. The parser
 * reads its fixed header with load and then walks its attributes with forEachAttribute; nested
 * link info is walked the same way. Every read is bounds-checked, so a short or damaged buffer
 * yields fewer records rather than a read past its end.
 */
#include "netadmin/netlink_parse.h"
#include <linux/if_addr.h>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <cstring>
#include <functional>

namespace kalto {

namespace {

// Netlink messages and attributes start on 4-byte boundaries: a length of 13 advances 16, and a
// length of 16 advances 16.
constexpr size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Copies out with memcpy, so unaligned bytes are read without alignment faults; when fewer than
// sizeof(T) bytes remain, the value-initialised T is returned, which is zero for the integers and
// structs used here.
template <typename T> T load(std::span<const uint8_t> bytes, size_t at = 0) {
    T value{};
    if (at + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

// Calls `visit(type, body)` for each whole netlink message.
void forEachMessage(std::span<const uint8_t> bytes, const std::function<void(uint16_t, std::span<const uint8_t>)>& visit) {
    size_t at = 0;
    while (at + sizeof(nlmsghdr) <= bytes.size()) {
        const auto header = load<nlmsghdr>(bytes, at);
        // The length must cover its own header and fit in what remains; the subtraction cannot
        // wrap because the loop condition keeps at below the size.
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > bytes.size() - at) return;
        // The end marker and an error message both stop the walk.
        if (header.nlmsg_type == NLMSG_DONE || header.nlmsg_type == NLMSG_ERROR) return;
        visit(header.nlmsg_type, bytes.subspan(at + sizeof(nlmsghdr), header.nlmsg_len - sizeof(nlmsghdr)));
        // Past the last message the aligned step may exceed the size, and the loop condition then
        // ends the walk.
        at += align4(header.nlmsg_len);
    }
}

// Calls `visit(type, payload)` for each whole attribute following a fixed header.
void forEachAttribute(std::span<const uint8_t> bytes, const std::function<void(uint16_t, std::span<const uint8_t>)>& visit) {
    size_t at = 0;
    while (at + sizeof(rtattr) <= bytes.size()) {
        const auto attribute = load<rtattr>(bytes, at);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > bytes.size() - at) return;
        // NLA_TYPE_MASK drops the nested and byte-order flag bits so the type compares equal to
        // the plain attribute constants.
        visit(attribute.rta_type & NLA_TYPE_MASK, bytes.subspan(at + sizeof(rtattr), attribute.rta_len - sizeof(rtattr)));
        at += align4(attribute.rta_len);
    }
}

std::string text(std::span<const uint8_t> payload) {
    const auto* begin = reinterpret_cast<const char*>(payload.data());
    // The kernel's strings carry a terminating NUL; the text stops at the first NUL, or at the
    // payload's end when there is none.
    return std::string(begin, strnlen(begin, payload.size()));
}

// The attributes after a fixed header; the headers used here are whole multiples of 4.
template <typename Header> std::span<const uint8_t> attributesAfter(std::span<const uint8_t> body) {
    // Attributes follow the fixed header without padding only when its size is a multiple of 4;
    // callers check that the body holds the header first, so the subspan stays in range.
    static_assert(sizeof(Header) % 4 == 0);
    return body.subspan(sizeof(Header));
}

} // namespace

std::vector<KernelLink> parseLinkDump(std::span<const uint8_t> bytes) {
    std::vector<KernelLink> links;
    forEachMessage(bytes, [&](uint16_t type, std::span<const uint8_t> body) {
        // Every link message gives a record, even one without a name or hardware address.
        if (type != RTM_NEWLINK || body.size() < sizeof(ifinfomsg)) return;
        const auto info = load<ifinfomsg>(body);
        KernelLink link;
        link.index = info.ifi_index;
        link.hardwareType = info.ifi_type;
        link.flags = info.ifi_flags;
        forEachAttribute(attributesAfter<ifinfomsg>(body), [&](uint16_t attribute, std::span<const uint8_t> payload) {
            if (attribute == IFLA_IFNAME) link.name = text(payload);
            else if (attribute == IFLA_ADDRESS) link.hardwareAddress.assign(payload.begin(), payload.end());
            else if (attribute == IFLA_LINKINFO)
                forEachAttribute(payload, [&](uint16_t inner, std::span<const uint8_t> value) {
                    if (inner == IFLA_INFO_KIND) link.kind = text(value);
                });
        });
        links.push_back(std::move(link));
    });
    return links;
}

std::vector<KernelAddress> parseAddressDump(std::span<const uint8_t> bytes) {
    std::vector<KernelAddress> addresses;
    forEachMessage(bytes, [&](uint16_t type, std::span<const uint8_t> body) {
        if (type != RTM_NEWADDR || body.size() < sizeof(ifaddrmsg)) return;
        const auto info = load<ifaddrmsg>(body);
        if (info.ifa_family != AF_INET) return;
        KernelAddress entry;
        entry.index = static_cast<int>(info.ifa_index);
        entry.prefixLength = info.ifa_prefixlen;
        uint32_t flags = info.ifa_flags;
        bool haveLocal = false;
        bool haveAddress = false;
        forEachAttribute(attributesAfter<ifaddrmsg>(body), [&](uint16_t attribute, std::span<const uint8_t> payload) {
            // Attributes shorter than an IPv4 word are skipped.
            if (payload.size() < 4) return;
            // On a point-to-point link IFA_ADDRESS is the peer's; IFA_LOCAL is ours.
            if (attribute == IFA_LOCAL) {
                entry.address = load<uint32_t>(payload);
                haveLocal = true;
            } else if (attribute == IFA_ADDRESS && !haveLocal) {
                // IFA_LOCAL wins in either order: arriving after IFA_ADDRESS it overwrites the
                // value, and arriving before it makes IFA_ADDRESS be ignored.
                entry.address = load<uint32_t>(payload);
                haveAddress = true;
            } else if (attribute == IFA_FLAGS) {
                // The 32-bit IFA_FLAGS attribute, when present, replaces the header's 8-bit flags,
                // which cannot hold flags above the eighth bit.
                flags = load<uint32_t>(payload);
            }
        });
        // A message with no address attribute gives no record.
        if (!haveLocal && !haveAddress) return;
        entry.permanent = (flags & IFA_F_PERMANENT) != 0;
        addresses.push_back(entry);
    });
    return addresses;
}

std::vector<KernelRoute> parseRouteDump(std::span<const uint8_t> bytes) {
    std::vector<KernelRoute> routes;
    forEachMessage(bytes, [&](uint16_t type, std::span<const uint8_t> body) {
        if (type != RTM_NEWROUTE || body.size() < sizeof(rtmsg)) return;
        const auto info = load<rtmsg>(body);
        if (info.rtm_family != AF_INET) return;
        // The header's 8-bit table field is used unless an RTA_TABLE attribute gives the full
        // table number.
        uint32_t table = info.rtm_table;
        KernelRoute route;
        route.prefixLength = info.rtm_dst_len;
        route.type = info.rtm_type;
        route.protocol = info.rtm_protocol;
        forEachAttribute(attributesAfter<rtmsg>(body), [&](uint16_t attribute, std::span<const uint8_t> payload) {
            if (payload.size() < 4) return;
            // Every attribute used here is a 32-bit word; the destination and gateway keep the
            // same byte order as the address records.
            const uint32_t value = load<uint32_t>(payload);
            switch (attribute) {
            // A default route carries no destination attribute, so it keeps destination 0 with
            // prefix length 0.
            case RTA_DST: route.destination = value; break;
            case RTA_GATEWAY: route.gateway = value; break;
            case RTA_OIF: route.outputIndex = static_cast<int>(value); break;
            case RTA_PRIORITY: route.metric = value; break;
            case RTA_TABLE: table = value; break;
            default: break;
            }
        });
        // Routes of other tables, such as the local table, are dropped.
        if (table == RT_TABLE_MAIN) routes.push_back(route);
    });
    return routes;
}

} // namespace kalto
