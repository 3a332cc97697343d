/*
 * Runs the serial branch of the connection procedure end to end on fake ports. SerialHost wires a
 * SerialLink to the Ethernet com object, a ticking clock and a port opener, registers the link
 * with the ConnectionProcedure, and records what the display and the link's views receive. Start
 * or StartScan runs on the connection threads while the test waits for the procedure to finish.
 * The test then checks messages, status bar, outcomes and the chosen port and rate.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/recording_display.h"
#include "link/serial/fake_serial_port.h"
#include "link/serial/serial_link.h"

namespace kalto::test {
namespace {

// DSR follows DTR on a port with a cable; the radiometer behind it stays silent.
struct CablePeer final : FakePeer {
    void onDtr(FakeSerialPort& p, bool on) override { p.lines.dsr = on; }
};

// A pinned clock that moves on a millisecond at every reading, so that the waits of a
// transfer on a silent line run out without real time passing.
struct TickingClock final : DayClock {
    // Atomic because the connection threads read the clock; it starts at noon.
    std::atomic<int32_t> now{12 * 3600 * 1000};
    // Each reading returns the value before the increment, wrapped at the length of a day.
    int32_t millisecondsOfDay() override { return now++ % kMillisecondsPerDay; }
    void pause(int32_t ms) override { now += ms; }
};

// The serial branch of the procedure on a host whose ports are given as 'c' (cabled), 'n'
// (no cable) and '-' (not there); display steps run on the connection threads.
struct SerialHost {
    // link is built from com, clock and the opener, which are declared above it and therefore
    // constructed first. procedure is declared after link and takes com. Reordering these members
    // would hand unconstructed objects to link.
    SerialHost(const char* ports, SerialLinkSettings s) : layout(ports), link(com, clock, opener()) {
        com.setDisplay(&display);
        // Every host here takes the serial branch, whatever the settings passed in say.
        s.interfaceSerial = true;
        link.setSettings(s);
        // Three views: scan progress text, the chosen port and rate, and no angle view.
        link.setViews({[this](const std::string& text) { scanTexts.push_back(text); },
                       [this](int32_t port, int32_t baud) { chosen = {port, baud}; },
                       nullptr});
        procedure.setSerialBranch(&link);
    }
    PortOpener opener() {
        // Same layout rules as in the scan tests: read by port number minus one, '-' not there,
        // 'c' cabled.
        return [this](int32_t port) -> std::unique_ptr<SerialPort> {
            const char kind = layout[port - 1];
            if (kind == '-') return nullptr;
            return std::make_unique<FakeSerialPort>(kind == 'c' ? &cable : nullptr);
        };
    }
    bool run(bool scanOnly = false) {
        const bool started = scanOnly ? procedure.StartScan() : procedure.Start();
        // Returns false if the start is refused or the run does not finish within 20 seconds.
        return started && procedure.waitUntilFinished(std::chrono::seconds(20));
    }
    bool said(const std::string& text) const {
        const auto m = display.messages();
        return std::find(m.begin(), m.end(), text) != m.end();
    }

    const char* layout;
    CablePeer cable;
    TickingClock clock;
    RecordingDisplay display;
    EthernetCom com;
    SerialLink link;
    ConnectionProcedure procedure{com};
    std::vector<std::string> scanTexts;
    std::pair<int32_t, int32_t> chosen{0, 0};
};

TEST(SerialConnectionProcedure, ScanEndsTheRunWhenThereIsNothingToConnectTo) {
    struct Case {
        const char* ports;
        int32_t configured;
        const char* message;
        const char* statusBar;
        std::pair<int32_t, int32_t> chosen;
    };
    // In each case the scan finds nothing to connect to: no port at all, a configured port without
    // cable, or no cable anywhere. chosen still reports a port where one opened, with the
    // configured 57600.
    const Case cases[] = {
        {"----", kNoPort, "There is no serial port available for|communication with radiometer!|No Port",
         "No serial port available! / DISCONNECTED", {kNoPort, 57600}},
        {"cn--", 2, "'COM2' defined in 'KALTO.CFG' has no cable attached to it!|Connect cable to radiometer!|No Cable Attached",
         "No cable connected to port! / DISCONNECTED", {2, 57600}},
        {"nn--", kNoPort, "No data cable found on any port!|Connect data cable to Master radiometer.|No Data Cable",
         "No cable connected to port! / DISCONNECTED", {1, 57600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ports);
        SerialLinkSettings s;
        s.comPort = c.configured;
        s.baud = 57600;
        s.cableMode = kCableSixLine;
        SerialHost host(c.ports, s);
        ASSERT_TRUE(host.run());
        EXPECT_FALSE(host.procedure.connected());
        EXPECT_TRUE(host.said(c.message));
        // The scan's own report stands: no connection attempt and no failure report.
        EXPECT_FALSE(host.said(kConnectionFailureMessage));
        EXPECT_TRUE(host.display.outcomes().empty());
        EXPECT_EQ(host.display.statusBar(), (std::vector<std::string>{c.statusBar}));
        EXPECT_EQ(host.display.resultsClosed(), 1);
        EXPECT_EQ(host.chosen, c.chosen);
        // The progress texts grow by a dot per step: "Scanning" first, "Scanning...." after four
        // steps, and the scan's verdict last.
        ASSERT_GE(host.scanTexts.size(), 5u);
        EXPECT_EQ(host.scanTexts[0], "Scanning");
        EXPECT_EQ(host.scanTexts[4], "Scanning....");
        EXPECT_EQ(host.scanTexts.back(), "Errors Found");
    }
}

TEST(SerialConnectionProcedure, SilentRadiometerOnTwoLinesFailsWithTheTwoLineTexts) {
    SerialLinkSettings s;
    s.baud = 38400;
    s.cableMode = kCableTwoLine;
    SerialHost host("-c--", s);
    ASSERT_TRUE(host.run());
    EXPECT_FALSE(host.procedure.connected());
    EXPECT_FALSE(host.link.serialConnected());
    // Cable mode 2 forces 115200 for the set-up.
    EXPECT_EQ(host.chosen, (std::pair<int32_t, int32_t>{2, kTwoLineBaud}));
    EXPECT_EQ(host.display.outcomes(), (std::vector<std::string>{kResultsFailure}));
    // One status line comes from the scan, then the failure line appears twice.
    EXPECT_EQ(host.display.statusBar(),
              (std::vector<std::string>{"Data cable connected to port / Communication not yet established",
                                        "Message: Radiometer connection failed! / Mode: DISCONNECTED",
                                        "Message: Radiometer connection failed! / Mode: DISCONNECTED"}));
    EXPECT_TRUE(host.said(kConnectionFailureMessage));
    // No connection display appears, because the link never came up.
    EXPECT_EQ(host.display.connectionDisplays(), 0);
}

TEST(SerialConnectionProcedure, ScanOnlySetsThePortUpWithoutConnecting) {
    SerialLinkSettings s;
    s.skipCableCheck = true;
    s.cableMode = kCableSixLine;
    SerialHost host("-nn-", s);
    ASSERT_TRUE(host.run(true));
    EXPECT_FALSE(host.procedure.connected());
    // "Skip Cable Check" counts every available port as cabled.
    EXPECT_EQ(host.link.lastScan().results, (std::array<int32_t, 4>{kPortNotAvailable, kPortCabled, kPortCabled,
                                                                     kPortNotAvailable}));
    // The chosen port is the first that opened, port 2, and with the default baud setting the
    // reported rate is kTwoLineBaud.
    EXPECT_EQ(host.chosen, (std::pair<int32_t, int32_t>{2, kTwoLineBaud}));
    EXPECT_EQ(host.display.statusBar(),
              (std::vector<std::string>{"Data cable connected to port / Communication not yet established"}));
    EXPECT_TRUE(host.display.outcomes().empty());
    // Unlike the failed scans above, a scan-only run that found a port leaves the results window
    // open.
    EXPECT_EQ(host.display.resultsClosed(), 0);
    EXPECT_EQ(host.scanTexts.back(), "COMs OK!");
}

TEST(SerialConnectionProcedure, AngleRequestBecomesGetElAzOnlyWhileTheLanIsUp) {
    SerialHost host("----", {});
    // The angle view fails the test if it is ever called, since no serial connection exists.
    host.link.setViews({{}, {}, [](float, float) { ADD_FAILURE() << "no serial connection to show angles of"; }});
    ASSERT_TRUE(host.link.queueAngleRequest());
    // While the LAN is down, the request completes without any command reaching com.
    ASSERT_TRUE(host.link.waitUntilCommandsDone(std::chrono::seconds(10)));
    EXPECT_EQ(host.com.pendingCommands(), 0u);
    host.com.setLinkUp(true);
    ASSERT_TRUE(host.link.queueAngleRequest());
    ASSERT_TRUE(host.link.waitUntilCommandsDone(std::chrono::seconds(10)));
    // Once the LAN is up, exactly one command waits on com.
    EXPECT_EQ(host.com.pendingCommands(), 1u);
}

} // namespace
} // namespace kalto::test
