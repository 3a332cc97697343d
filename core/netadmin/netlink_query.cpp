/*
 * Fetches one routing-netlink dump from the kernel. A Socket owns the descriptor and closes it on
 * every return. netlinkDump sends one dump request and receives until a chunk holds the end or an
 * error, and the raw bytes, end message included, go to the parsers.
 */
#include "netadmin/netlink_query.h"
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

namespace kalto {

namespace {

struct Socket {
    // A failed open leaves fd negative, which netlinkDump checks and the destructor skips.
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

// True when the chunk holds the end of the dump (NLMSG_DONE) or an error; `failed` tells which.
bool endOfDump(const uint8_t* data, size_t size, bool& failed) {
    size_t at = 0;
    while (at + sizeof(nlmsghdr) <= size) {
        nlmsghdr header;
        std::memcpy(&header, data + at, sizeof header);
        // A length below the header size stops the scan, since stepping by it could not advance.
        if (header.nlmsg_len < sizeof(nlmsghdr)) break;
        if (header.nlmsg_type == NLMSG_DONE) return true;
        if (header.nlmsg_type == NLMSG_ERROR) {
            failed = true;
            return true;
        }
        at += NLMSG_ALIGN(header.nlmsg_len);
    }
    return false;
}

} // namespace

std::optional<std::vector<uint8_t>> netlinkDump(uint16_t requestType) {
    Socket socket;
    if (socket.fd < 0) return std::nullopt;
    struct {
        nlmsghdr header;
        rtgenmsg body;
        // Pads the one-byte rtgenmsg; only the 17 bytes given by nlmsg_len are sent.
        uint8_t pad[3];
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtgenmsg));
    request.header.nlmsg_type = requestType;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = 1;
    request.body.rtgen_family = AF_INET;
    // A zero port id addresses the kernel.
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(socket.fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0)
        return std::nullopt;

    std::vector<uint8_t> answer;
    std::vector<uint8_t> chunk(32768);
    for (;;) {
        // recv waits for the next part of the dump; a closed socket or an error gives nothing.
        const ssize_t got = ::recv(socket.fd, chunk.data(), chunk.size(), 0);
        if (got <= 0) return std::nullopt;
        answer.insert(answer.end(), chunk.begin(), chunk.begin() + got);
        bool failed = false;
        // Only the newest chunk is scanned, since the earlier ones ended without the marker.
        if (endOfDump(chunk.data(), static_cast<size_t>(got), failed)) {
            // An error anywhere in the dump discards everything received so far.
            if (failed) return std::nullopt;
            return answer;
        }
    }
}

} // namespace kalto
