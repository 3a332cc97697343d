#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace CLI {
class App;
class Option;
}

namespace kalto::tool {

// The radiometer a command talks to, from "HOST[:PORT]" (a dotted address or a DNS name).
struct RadiometerTarget {
    uint32_t address = 0; // IPv4 word
    uint16_t port = 7777;
    std::string text; // as given on the command line ("" when not given)
};

bool parseRadiometerTarget(const std::string& text, RadiometerTarget& target);

// "--radiometer HOST[:PORT]", resolved into `target` while the command line is read, so a
// name that does not resolve is refused with the other usage errors.
CLI::Option* addRadiometerOption(CLI::App& command, RadiometerTarget& target);
// "--password TEXT": the user password, sent as its checksum.
CLI::Option* addPasswordOption(CLI::App& command, std::string& password);

} // namespace kalto::tool
