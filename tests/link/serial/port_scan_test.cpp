/*
 * Checks the serial port scan and what is shown of it. A Host fakes four COM ports from a layout
 * string, and scanPorts walks them. choosePort picks a port from the scan results and the
 * configured port, and scanResultsDisplay turns both into message and status-bar texts. Each case
 * builds its own Host, so no peer, clock or open count carries over between cases.
 */
#include <gtest/gtest.h>
#include <map>
#include "link/serial/fake_serial_port.h"
#include "link/serial/port_scan.h"
#include "link/serial/scan_display.h"

namespace kalto::test {
namespace {

// DSR follows DTR on a port with a cable.
struct CablePeer final : FakePeer {
    void onDtr(FakeSerialPort& p, bool on) override { p.lines.dsr = on; }
};

// A host with the given ports: 'c' cabled, 'n' without cable, '-' not there.
struct Host {
    // The layout is read by port number minus one, so it needs a character for every port the scan
    // opens, four here.
    explicit Host(const char* ports) : layout(ports) {}
    const char* layout;
    CablePeer cable;
    FakeSerialPort clock;
    // Counts only the ports that opened; ports marked '-' are not counted.
    int opened = 0;
    PortOpener opener() {
        return [this](int32_t port) -> std::unique_ptr<SerialPort> {
            const char kind = layout[port - 1];
            if (kind == '-') return nullptr;
            ++opened;
            // Ports marked 'n' get no peer, so DSR never follows DTR on them.
            return std::make_unique<FakeSerialPort>(kind == 'c' ? &cable : nullptr);
        };
    }
    ScanResult scan(bool skip) {
        int dots = 0;
        // The progress callback is counted, and the scan must report four steps, as many as there
        // are result slots.
        const ScanResult r = scanPorts(opener(), clock, skip, [&] { ++dots; });
        EXPECT_EQ(dots, 4);
        return r;
    }
};

TEST(PortScan, ResultsAndChoiceOfPort) {
    struct Case {
        const char* ports;
        bool skip;
        int32_t configured;
        std::array<int32_t, 4> results;
        int32_t chosen;
        bool configuredUnavailable;
    };
    // Result codes as the cases show them: 0 for a port that is not there, 1 for a cabled port, 2
    // for one that opens without cable. Without a configured port the first cabled port is chosen
    // ("-ncn" gives 3), else the first port that opened ("-nnn" gives 2).
    const Case cases[] = {
        {"----", false, kNoPort, {0, 0, 0, 0}, kNoPort, false},
        {"-ncn", false, kNoPort, {0, 2, 1, 2}, 3, false},
        {"-nnn", false, kNoPort, {0, 2, 2, 2}, 2, false},
        {"-nnn", true, kNoPort, {0, 1, 1, 1}, 2, false},   // every port that opens counts as cabled
        {"-ncn", false, 4, {0, 2, 1, 2}, 4, false},         // the configured port stays, even without cable
        {"-ncn", false, 1, {0, 2, 1, 2}, kNoPort, true},    // configured but not on this host
    };
    for (const auto& c : cases) {
        Host host(c.ports);
        const ScanResult scan = host.scan(c.skip);
        EXPECT_EQ(scan.results, c.results) << c.ports << c.skip;
        // choosePort reads only the scan and the configured number, so one scan can be checked
        // against any configuration.
        const PortChoice choice = choosePort(scan, c.configured);
        EXPECT_EQ(choice.port, c.chosen) << c.ports << c.configured;
        EXPECT_EQ(choice.configuredUnavailable, c.configuredUnavailable);
    }
}

// The rate of 57600 passed here is the one that appears in the COM field texts below, such as
// "COM2 [57600]".
ScanDisplay displayFor(const char* ports, int32_t configured, bool serial = true, bool mark = false) {
    Host host(ports);
    const ScanResult scan = host.scan(false);
    // The first field tells whether the interface is serial; the LAN case below passes false.
    ScanOutcome outcome{serial, configured, choosePort(scan, configured), 57600, mark};
    return scanResultsDisplay(scan, outcome);
}

TEST(ScanDisplay, MessagesAndStatusFields) {
    const ScanDisplay none = displayFor("----", kNoPort);
    // The message holds three parts separated by '|'.
    EXPECT_EQ(none.message, "There is no serial port available for|communication with radiometer!|No Port");
    EXPECT_EQ(none.messageField, "No serial port available!");
    EXPECT_EQ(none.modeField, "DISCONNECTED");
    EXPECT_EQ(none.comField, "NO PORT");
    EXPECT_EQ(none.scanField, "Errors Found");
    EXPECT_TRUE(none.closeResults);

    const ScanDisplay noCable = displayFor("-nn-", 3);
    EXPECT_EQ(noCable.message, "'COM3' defined in 'KALTO.CFG' has no cable attached to it!|Connect cable to radiometer!|"
                               "No Cable Attached");
    EXPECT_EQ(noCable.messageField, "No cable connected to port!");
    // The "-NC" suffix marks the chosen port as having no cable; with a cable, as for "nc--"
    // below, the field is the name and rate alone.
    EXPECT_EQ(noCable.comField, "COM3 [57600]-NC");
    EXPECT_TRUE(noCable.closeResults);

    const ScanDisplay missing = displayFor("-c--", 4);
    EXPECT_EQ(missing.message, "'COM4' defined in 'KALTO.CFG' is not available on this host!|Select a different port!|"
                               "Port Not Available");
    EXPECT_EQ(missing.comField, "NO PORT");

    const ScanDisplay nowhere = displayFor("nn--", kNoPort);
    EXPECT_EQ(nowhere.message, "No data cable found on any port!|Connect data cable to Master radiometer.|No Data Cable");
    // With no configured port and no cable anywhere, the first port that opened, COM1, is still
    // shown.
    EXPECT_EQ(nowhere.comField, "COM1 [57600]-NC");

    const ScanDisplay cabled = displayFor("nc--", kNoPort);
    EXPECT_EQ(cabled.message, "");
    EXPECT_EQ(cabled.messageField, "Data cable connected to port");
    EXPECT_EQ(cabled.modeField, "Communication not yet established");
    EXPECT_EQ(cabled.comField, "COM2 [57600]");
    EXPECT_EQ(cabled.scanField, "COMs OK!");
    // Among the serial cases here, only the cabled one leaves the results window open.
    EXPECT_FALSE(cabled.closeResults);

    // Over the LAN the scan only closes the results window; no messages.
    const ScanDisplay lan = displayFor("nc--", kNoPort, false);
    EXPECT_EQ(lan.message, "");
    EXPECT_EQ(lan.comField, "");
    EXPECT_TRUE(lan.closeResults);
}

} // namespace
} // namespace kalto::test
