/*
 * Parses HOST[:PORT] into a RadiometerTarget and attaches that parse to CLI11 as a validator, so
 * the address is resolved while the command line is read.
 */
#include "radiometer_target.h"
#include <CLI/CLI.hpp>
#include "common/ipv4.h"
#include "common/leading_number.h"
#include "link/host_address.h"

namespace kalto::tool {

bool parseRadiometerTarget(const std::string& text, RadiometerTarget& target) {
    std::string host = text;
    // rfind takes the last colon, so "pc7:8000" gives host "pc7" and port 8000; without a colon
    // target.port is left as it was.
    const auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        const std::string portText = text.substr(colon + 1);
        const int port = leadingInt(portText);
        // The empty check and the range 1..65535 refuse "pc7:" and "pc7:0".
        if (portText.empty() || port < 1 || port > 65535) return false;
        target.port = static_cast<uint16_t>(port);
    }
    if (const auto word = ipv4FromText(host)) {
        target.address = *word;
        return true;
    }
    // Not a dotted address: resolve the name and keep the first IPv4 answer.
    const auto resolved = resolveIpv4Addresses(host, 1);
    if (resolved.empty()) return false;
    target.address = resolved.front();
    return true;
}

CLI::Option* addRadiometerOption(CLI::App& command, RadiometerTarget& target) {
    const CLI::Validator resolves(
        [&target](std::string& text) {
            return parseRadiometerTarget(text, target) ? std::string() : "no usable radiometer address in '" + text + "'";
        },
        "", "radiometer address");
    return command.add_option("--radiometer", target.text, "The radiometer PC (port 7777 when not given)")
        ->type_name("HOST[:PORT]")
        ->check(resolves);
}

CLI::Option* addPasswordOption(CLI::App& command, std::string& password) {
    return command.add_option("--password", password, "User password (none: no password is sent)")->type_name("TEXT");
}

} // namespace kalto::tool
