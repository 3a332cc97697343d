/*
 * Changes a host adapter's IPv4 settings by running the system's network tools. ipCommandsFor and
 * nmcliCommandsFor turn an AdapterChange into argument lists. runAll runs them in order through
 * runProgram, stops at the first failure and turns it into an operator message of the form
 * line|line|title. SystemNetworkChanger asks nmcli whether NetworkManager manages the device, then
 * picks NmcliChanger on its connection or else IpCommandChanger, which first checks the right to
 * change the network.
 */
#include "netadmin/network_changer.h"
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <bit>
#include "common/ipv4.h"
#include "netadmin/program_run.h"

namespace kalto {

namespace {

constexpr const char* kNoRightsMessage =
    "Changing a host adapter's address needs administrator rights!|Start the program as root "
    "(or give it CAP_NET_ADMIN)...|No Rights";

std::string firstLine(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    // An empty first line, as from a tool that printed nothing, becomes a single space in the
    // message.
    return line.empty() ? std::string(" ") : line;
}

ChangeOutcome runAll(const std::vector<std::vector<std::string>>& commands, const std::string& adapter) {
    // The builders return no commands only for a mask with holes, so an empty list is reported as
    // an invalid mask.
    if (commands.empty()) return {false, "The subnet mask of " + adapter + " is not valid!| |Invalid Mask"};
    // Commands that ran before a failure stay in effect; after a failed address replace, the
    // flushed adapter is left without an IPv4 address.
    for (const auto& command : commands) {
        const ProgramResult result = runProgram(command);
        if (!result.started)
            return {false, "The network tool '" + command.front() + "' could not be started!|Install it and try "
                           "again...|Network Tool"};
        if (result.exitCode != 0)
            return {false, "Changing " + adapter + " failed: " + firstLine(result.output) + "| |Network Tool"};
    }
    return {true, {}};
}

std::string withPrefix(uint32_t address, uint8_t prefix) { return ipv4ToText(address) + "/" + std::to_string(prefix); }

// A gateway equal to the adapter's own address marks a direct cable, where the peer is on the
// link.
bool routedThroughGateway(const AdapterChange& change) { return change.gateway != 0 && change.gateway != change.address; }

} // namespace

std::optional<uint8_t> prefixOfMask(uint32_t mask) {
    // First octet in the lowest byte: in network order the ones must come first.
    const uint32_t hostOrder = __builtin_bswap32(mask);
    const int ones = std::countl_one(hostOrder);
    if (ones < 32 && (hostOrder << ones) != 0) return std::nullopt;
    return static_cast<uint8_t>(ones);
}

std::vector<std::vector<std::string>> ipCommandsFor(const AdapterChange& change) {
    const auto prefix = prefixOfMask(change.mask);
    if (!prefix) return {};
    // The flush removes every IPv4 address before the replace adds the new one, so only the new
    // address remains.
    std::vector<std::vector<std::string>> commands{
        {"ip", "-4", "address", "flush", "dev", change.name},
        {"ip", "-4", "address", "replace", withPrefix(change.address, *prefix), "dev", change.name},
    };
    // "replace" adds the default route or overwrites a matching one, where "add" would fail on an
    // existing one.
    if (routedThroughGateway(change))
        commands.push_back({"ip", "-4", "route", "replace", "default", "via", ipv4ToText(change.gateway), "dev",
                            change.name, "metric", std::to_string(change.metric)});
    return commands;
}

std::vector<std::vector<std::string>> nmcliCommandsFor(const AdapterChange& change, const std::string& connection) {
    const auto prefix = prefixOfMask(change.mask);
    if (!prefix) return {};
    const std::string name = connection.empty() ? "KALTO " + change.name : connection;
    // An empty gateway value clears any gateway the connection had.
    const std::vector<std::string> settings{"ipv4.method", "manual", "ipv4.addresses", withPrefix(change.address, *prefix),
                                            "ipv4.gateway", routedThroughGateway(change) ? ipv4ToText(change.gateway) : "",
                                            "ipv4.route-metric", std::to_string(change.metric)};
    // Without a connection name, a new ethernet connection bound to the interface is added; with
    // one, its settings are modified in place.
    std::vector<std::string> edit = connection.empty()
        ? std::vector<std::string>{"nmcli", "connection", "add", "type", "ethernet", "ifname", change.name, "con-name", name}
        : std::vector<std::string>{"nmcli", "connection", "modify", name};
    edit.insert(edit.end(), settings.begin(), settings.end());
    // The second call activates the connection on the interface so that the settings take effect.
    return {edit, {"nmcli", "connection", "up", name, "ifname", change.name}};
}

std::optional<std::string> nmcliManagedConnection(const std::string& output) {
    const size_t end = output.find('\n');
    if (end == std::string::npos) return std::nullopt;
    const std::string state = output.substr(0, end);
    // "100 (connected)", "30 (disconnected)", "10 (unmanaged)", "20 (unavailable)".
    int code = 0;
    size_t digits = 0;
    while (digits < state.size() && state[digits] >= '0' && state[digits] <= '9') code = code * 10 + (state[digits++] - '0');
    if (digits == 0 || code <= 10) return std::nullopt;
    // Everything after the first line is the connection name, with trailing line ends removed:
    // "100 (connected)\noffice\n" gives "office", and a managed device with no connection gives an
    // empty name.
    std::string connection = output.substr(end + 1);
    while (!connection.empty() && (connection.back() == '\n' || connection.back() == '\r')) connection.pop_back();
    return connection;
}

bool mayChangeNetwork() {
    // Pid 0 asks about this process; version 3 fills two data words, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // When capget fails, the check falls back to the effective user being root.
    if (::syscall(SYS_capget, &header, data) != 0) return ::geteuid() == 0;
    // The capability number divided by 32 selects the word, and its remainder selects the bit.
    return (data[CAP_NET_ADMIN / 32].effective & (1u << (CAP_NET_ADMIN % 32))) != 0;
}

ChangeOutcome IpCommandChanger::apply(const AdapterChange& change) {
    // Without the right nothing runs; the nmcli path makes no such check.
    if (!mayChangeNetwork()) return {false, kNoRightsMessage};
    return runAll(ipCommandsFor(change), change.name);
}

ChangeOutcome NmcliChanger::apply(const AdapterChange& change) {
    return runAll(nmcliCommandsFor(change, connection_), change.name);
}

ChangeOutcome SystemNetworkChanger::apply(const AdapterChange& change) {
    const ProgramResult asked =
        runProgram({"nmcli", "-t", "-g", "GENERAL.STATE,GENERAL.CONNECTION", "device", "show", change.name});
    // A failed or missing nmcli, or an answer naming an unmanaged device, falls through to ip.
    if (asked.started && asked.exitCode == 0)
        if (const auto connection = nmcliManagedConnection(asked.output)) return NmcliChanger(*connection).apply(change);
    return IpCommandChanger().apply(change);
}

} // namespace kalto
