/*
 * Two IPv4 helpers built on POSIX sockets and the resolver, both working with network-order 32-bit
 * address words and returning empty results instead of errors. One finds the local address that
 * routing would use towards a destination by connecting a UDP socket and reading its local name.
 * The other resolves a host name to distinct addresses.
 */
#include "link/host_address.h"
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>

namespace kalto {

std::optional<uint32_t> localAddressTowards(uint32_t destination) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // If no socket can be made, the result is the same as when there is no route.
    if (fd < 0) return std::nullopt;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(9); // any port: a UDP connect only picks the route
    peer.sin_addr.s_addr = destination; // the IPv4 word is already in network order
    std::optional<uint32_t> result;
    // A connect on a datagram socket sends no packet; when it fails, no route was found and the
    // result stays empty.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0) {
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0) result = local.sin_addr.s_addr;
    }
    ::close(fd);
    return result;
}

std::vector<uint32_t> resolveIpv4Addresses(const std::string& name, size_t limit) {
    std::vector<uint32_t> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    // An empty name never reaches the resolver; on a failed look-up list stays unallocated, so
    // freeaddrinfo is reached only after success.
    if (name.empty() || ::getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0) return addresses;
    for (addrinfo* entry = list; entry && addresses.size() < limit; entry = entry->ai_next) {
        const auto* sin = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        const uint32_t word = sin->sin_addr.s_addr;
        // Duplicates are dropped and first-seen order is kept, so limit counts distinct addresses:
        // with limit 10, twelve entries holding eleven distinct addresses yield the first ten.
        if (std::find(addresses.begin(), addresses.end(), word) == addresses.end()) addresses.push_back(word);
    }
    ::freeaddrinfo(list);
    return addresses;
}

} // namespace kalto
