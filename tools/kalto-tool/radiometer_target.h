#pragma once
#include <cstdint>
#include <string>

namespace kalto::tool {

// The radiometer a command talks to, from "HOST[:PORT]" (a dotted address or a DNS name).
struct RadiometerTarget {
    uint32_t address = 0; // IPv4 word
    uint16_t port = 7777;
};

bool parseRadiometerTarget(const std::string& text, RadiometerTarget& target);

} // namespace kalto::tool
