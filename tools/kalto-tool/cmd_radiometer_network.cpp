// kalto-tool radiometer-network: the radiometer PC's address, mask, gateway and port
// (GET_SERVER_IPS); with --set, new ones sent behind the administrator password as the
// "Change Radiometer Network Settings" window sends them.
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "command.h"
#include "common/cp1252.h"
#include "common/ipv4.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "netadmin/radiometer_network.h"
#include "operator_text.h"
#include "radiometer_target.h"

namespace kalto::tool {

namespace {

// The operator messages of the link, in their order.
class Messages final : public LinkDisplay {
public:
    void showMessage(const std::string& text) override { note(text); }
    void showAlert(const std::string& text) override { note(text); }
    // All three kinds of display call go into one list, in the order they arrive.
    void showWrongPassword() override { note("Your user password is not correct!| |Network Passwords"); }
    std::vector<std::string> taken() {
        std::lock_guard lock(mutex_);
        // The collected messages are handed over under the lock by moving them out of messages_.
        return std::move(messages_);
    }

private:
    void note(const std::string& text) {
        // note and taken share one mutex, so a message noted by the link cannot overlap the final
        // read.
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

struct Arguments {
    RadiometerTarget radiometer;
    std::string password;
    std::vector<std::string> set;
    std::string adminPassword;
};

std::optional<ServerSettings> settingsFrom(const std::vector<std::string>& fields) {
    // fields has four entries because --set expects exactly four values and this runs only when
    // --set was given.
    const auto address = ipv4FromText(fields[0]);
    const auto mask = ipv4FromText(fields[1]);
    const auto gateway = ipv4FromText(fields[2]);
    // atoi reads a leading number and gives 0 for text without one. Worked examples: "8080" gives
    // 8080; "abc" gives 0 and is refused; "70000" is above 65535 and is refused.
    const int port = std::atoi(fields[3].c_str());
    if (!address || !mask || !gateway || port < 1 || port > 65535) return std::nullopt;
    return ServerSettings{*address, *mask, *gateway, static_cast<uint16_t>(port)};
}

int runRadiometerNetwork(const Arguments& args) {
    const RadiometerTarget& target = args.radiometer;
    std::optional<ServerSettings> wanted;
    // Parsing happens only when --set was given. A bad --set stops the command before any
    // connection is made.
    if (!args.set.empty() && !(wanted = settingsFrom(args.set))) {
        std::fprintf(stderr, "kalto-tool radiometer-network: --set wants IP MASK GATEWAY (dotted) and a PORT of 1 to 65535\n");
        return 1;
    }

    Messages messages;
    EthernetCom com;
    com.setDisplay(&messages);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(args.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(args.password)));
    com.Start_LAN_Client();
    int result = 0;
    // Without --set, the command only reads and prints the current settings.
    if (!wanted) {
        const auto settings = readRadiometerNetwork(com);
        if (settings) {
            std::printf("IP address: %s\n", ipv4ToText(settings->address).c_str());
            std::printf("Subnet mask: %s\n", ipv4ToText(settings->mask).c_str());
            std::printf("Gateway: %s\n", ipv4ToText(settings->gateway).c_str());
            std::printf("Port: %u\n", unsigned(settings->port));
        } else {
            result = 1;
        }
    } else if (!administratorPasswordAccepted(com, utf8ToCp1252(args.adminPassword))) {
        printMessage(kAdministratorRefusedMessage, stdout);
        result = 1;
    } else {
        // On this path the exit status stays 0; messages the link shows during the send are
        // printed after the client stops.
        sendRadiometerNetwork(com, *wanted);
    }
    // The client is stopped first, so no message can arrive after the collected list is taken.
    com.Stop_LAN_Client();
    // Link messages go to stderr when the command failed and to stdout otherwise.
    for (const std::string& message : messages.taken()) printMessage(message, result ? stderr : stdout);
    // The connection text is added only when reading the settings failed.
    if (result && !wanted) std::fprintf(stderr, "%s\n", com.snapshot().texts.connection.c_str());
    return result;
}

CommandWork declareRadiometerNetwork(CLI::App& command) {
    auto a = std::make_shared<Arguments>();
    addRadiometerOption(command, a->radiometer)->required();
    addPasswordOption(command, a->password);
    auto* set = command.add_option("--set", a->set, "New settings, sent behind the administrator password")
                    ->type_name("IP MASK GATEWAY PORT")
                    ->expected(4);
    auto* admin = command.add_option("--admin-password", a->adminPassword, "Administrator password (with --set)")
                      ->type_name("TEXT");
    // --set and --admin-password each need the other, so they are given both together or not at
    // all.
    set->needs(admin);
    admin->needs(set);
    return [a](const CommandContext&) { return runRadiometerNetwork(*a); };
}

} // namespace

KALTO_TOOL_COMMAND(radiometer_network, "radiometer-network",
                   "The radiometer PC's address, mask, gateway and port; with --set, new ones", declareRadiometerNetwork);

} // namespace kalto::tool
