#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

// What the host's resolver configuration (resolv.conf) says: the IPv4 name servers in
// their order and the domain name ("domain", else the first "search" entry).
struct ResolverSettings {
    std::vector<uint32_t> nameServers;
    std::string domainName;
};

ResolverSettings parseResolverConf(std::string_view text);

} // namespace kalto
