#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalto {

// The local IPv4 address through which this computer reaches `destination` (IPv4
// word): the local address of a UDP socket connected there, which sends nothing.
// Nothing when there is no route.
std::optional<uint32_t> localAddressTowards(uint32_t destination);

// The IPv4 addresses a host name resolves to, at most `limit`, in resolver order.
std::vector<uint32_t> resolveIpv4Addresses(const std::string& name, size_t limit);

} // namespace kalto
