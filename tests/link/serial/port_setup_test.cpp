/*
 * Tests port set-up on fake serial ports: cable detection and the cable check, and the poll budget
 * measured against a clock. It also covers baud-rate programming, either as an "MC5" message or
 * bit by bit on the modem lines, plus the connection attempt, the result texts and the decoding of
 * marked driver input. Peers script the radiometer by reacting to the host's DTR and RTS changes
 * on the FakeSerialPort and answering through its input lines.
 */
#include <gtest/gtest.h>
#include <mutex>
#include "link/serial/cable_check.h"
#include "link/serial/fake_serial_port.h"
#include "link/serial/marked_input.h"
#include "link/serial/port_setup.h"
#include "link/serial/serial_connection.h"
#include "link/serial/serial_frame.h"

namespace kalto::test {
namespace {

// Loops the host's DTR back to CTS (a two-line cable) or to DSR (any cable).
struct LoopPeer final : FakePeer {
    bool toCts = false;
    bool toDsr = false;
    void onDtr(FakeSerialPort& p, bool on) override {
        if (toCts) p.lines.cts = on;
        if (toDsr) p.lines.dsr = on;
    }
};

// A clock that moves a millisecond with every reading, for the poll budget measurement.
struct TickingClock final : DayClock {
    int32_t now = 1000;
    // Returns the reading and then advances, so two readings in a row differ by one millisecond.
    int32_t millisecondsOfDay() override { return now++; }
    void pause(int32_t ms) override { now += ms; }
};

// The radiometer's side of the baud-rate programming.
struct BaudPeer final : FakePeer {
    // Stays idle until RTS rises while DTR is on, which it answers with RI. The next fall of RTS
    // clears RI and starts the bit phase.
    enum { Idle, Opened, Bits } state = Idle;
    std::vector<int> bits;
    void onRts(FakeSerialPort& p, bool on) override {
        if (state == Idle && on && p.dtr) {
            p.lines.ri = true;
            state = Opened;
        } else if (state == Opened && !on) {
            p.lines.ri = false;
            state = Bits;
        } else if (state == Bits) {
            // In the bit phase each rising RTS samples DTR as one bit, and CTS follows RTS as the
            // answer to each edge.
            if (on) bits.push_back(p.dtr ? 1 : 0);
            p.lines.cts = on;
        }
    }
    uint32_t value() const {
        uint32_t v = 0;
        // Bits are taken least significant first, and only the first 32 count; bits 1, 0, 1 give
        // 5.
        for (size_t i = 0; i < bits.size() && i < 32; ++i) v |= static_cast<uint32_t>(bits[i]) << i;
        return v;
    }
};

// Collects sent messages and accepts them all.
struct Recorder final : MessageChannel {
    std::vector<std::vector<uint8_t>> sent;
    // Copies each message and reports success, so callers never see a send failure.
    bool Send_Message(std::span<const uint8_t> d) override {
        sent.emplace_back(d.begin(), d.end());
        return true;
    }
    // Nothing ever arrives on this channel.
    std::optional<std::vector<uint8_t>> Receive_Message() override { return std::nullopt; }
};

TEST(SerialCable, DetectionByModeAndLoop) {
    struct Case {
        int32_t mode;
        bool loopsToCts;
        bool twoLine;
        int32_t baud;
        std::string text;
    };
    // In automatic mode, a DTR loop to CTS selects two lines at 115200, and its absence selects
    // six lines at the given 38400. A forced mode ignores the loop either way.
    const Case cases[] = {
        {kCableAuto, true, true, 115200, "Cable: 2 Lines"},
        {kCableAuto, false, false, 38400, "Cable: 6 Lines"},
        {kCableSixLine, true, false, 38400, "Cable: 6 Lines"},
        {kCableTwoLine, false, true, 115200, "Cable: 2 Lines"},
    };
    for (const auto& c : cases) {
        LoopPeer peer;
        peer.toCts = c.loopsToCts;
        FakeSerialPort port(&peer);
        const CableKind kind = detectCable(port, c.mode, 38400);
        EXPECT_EQ(kind.twoLine, c.twoLine) << c.mode << c.loopsToCts;
        EXPECT_EQ(kind.baud, c.baud);
        EXPECT_EQ(std::string(kind.text), c.text);
        // Detection leaves DTR off in every case.
        EXPECT_FALSE(port.dtr);
    }
}

TEST(SerialCable, CableCheckWantsDsrToFollowDtr) {
    LoopPeer looped;
    looped.toDsr = true;
    FakeSerialPort cabled(&looped);
    // The same fake port fills both arguments.
    EXPECT_TRUE(cableAttached(cabled, cabled));
    FakeSerialPort open;
    // A port with no peer never raises DSR.
    EXPECT_FALSE(cableAttached(open, open));
    open.lines.dsr = true; // stuck on: not a cable either
    EXPECT_FALSE(cableAttached(open, open));
}

TEST(SerialSetUp, TwoLineModeForcesTheRateAndProgramsWithMc5) {
    FakeSerialPort port;
    TickingClock clock;
    PortSetUp setUp;
    // Two-line mode replaces the given 38400 with 115200.
    ASSERT_TRUE(setUpPort(port, clock, kCableTwoLine, 38400, setUp));
    EXPECT_EQ(port.settings.baud, 115200);
    EXPECT_TRUE(port.settings.twoLine);
    EXPECT_GT(setUp.pollBudget, 0);
    Recorder channel;
    // Two-line programming goes through the message channel as a single three-byte message, not
    // through the modem lines.
    ASSERT_TRUE(programBaudRate(channel, port, clock, setUp));
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0], (std::vector<uint8_t>{'M', 'C', '5'}));
}

TEST(SerialSetUp, PollBudgetCoversTwentySecondsOrFiftyMilliseconds) {
    // One status read and one clock read per millisecond on the ticking clock.
    FakeSerialPort port;
    TickingClock clock;
    // Both measurements share one clock, so the second starts where the first's readings left off.
    const int32_t six = measurePollBudget(port, clock, false);
    const int32_t two = measurePollBudget(port, clock, true);
    // At one millisecond per poll, the six-line budget comes to about 20 000 polls and the
    // two-line budget to about 50.
    EXPECT_NEAR(six, 20'000, 100);
    EXPECT_NEAR(two, 50, 1);
}

TEST(SerialSetUp, SixLineProgrammingSendsTheRateBitByBit) {
    for (int32_t baud : {38400, 57600, 115200}) {
        BaudPeer peer;
        FakeSerialPort port(&peer);
        // The set-up carries the six-line cable kind with the rate, and a poll budget of 5000 for
        // the handshakes.
        PortSetUp setUp{CableKind{false, baud, kCableSixLinesText}, 5000};
        Recorder channel;
        // The fake port is passed as the clock as well.
        ASSERT_TRUE(programBaudRate(channel, port, port, setUp)) << baud;
        // The rate goes out as exactly 32 bits, and BaudPeer rebuilds it, so each rate must come
        // back unchanged.
        EXPECT_EQ(peer.bits.size(), 32u);
        EXPECT_EQ(peer.value(), static_cast<uint32_t>(baud));
        EXPECT_TRUE(channel.sent.empty());
        EXPECT_FALSE(port.rts);
        EXPECT_FALSE(port.dtr);
    }
    FakeSerialPort silent;
    Recorder channel;
    // With no peer nothing answers the opening RTS, so programming fails; the lines must still end
    // low.
    EXPECT_FALSE(programBaudRate(channel, silent, silent, PortSetUp{CableKind{false, 57600, kCableSixLinesText}, 5000}));
    EXPECT_FALSE(silent.rts);
    EXPECT_FALSE(silent.dtr);
}

TEST(SerialConnection, PortWithoutCableIsNotTried) {
    FakeSerialPort port;
    std::mutex lock;
    SerialConnectionSettings settings;
    // Default settings and an empty last argument; with no peer, DSR never follows DTR, so the
    // port counts as having no cable.
    const auto outcome = connectSerialPort(port, port, lock, settings, {});
    EXPECT_FALSE(outcome.cabled);
    EXPECT_FALSE(outcome.connected());
    EXPECT_EQ(outcome.resultsText, kNoCableText);
    // Nothing is written to a port that failed the cable check.
    EXPECT_TRUE(port.writes.empty());
}

TEST(SerialResults, TextsOfBothCables) {
    // The first flag picks success or failure; the second picks the texts without the baud-rate
    // wording.
    EXPECT_STREQ(serialResultsText(true, false), "Connection successfully established. Baudrate adjusted.");
    EXPECT_STREQ(serialResultsText(false, false), "Baudrate programming failed! Connection not established.");
    EXPECT_STREQ(serialResultsText(true, true), "Connection successfully established.");
    EXPECT_STREQ(serialResultsText(false, true), "Radiometer does not respond! Connection not established.");
}

TEST(MarkedInput, MarksBecomeEventsInOrder) {
    MarkedInput input;
    // 0xFF 0xFF stands for a literal 0xFF and 0xFF 0x00 0x00 for a break. The trailing 0xFF 0x00
    // is incomplete until its next byte arrives, and "rest" completes it as an error mark.
    const std::vector<uint8_t> raw{1, 0xFF, 0xFF, 2, 0xFF, 0x00, 0x00, 3, 0xFF, 0x00};
    input.feed(raw);
    const std::vector<uint8_t> rest{0x41, 4};
    uint8_t out[16];
    LineEvents events;
    // take stops before a mark, so the first call returns 1, 0xFF and 2 and leaves the break for
    // the next call.
    ASSERT_EQ(input.take(out, events), 3u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 2);
    EXPECT_FALSE(events.brk);
    // A mark yields no bytes, only its event flag.
    EXPECT_EQ(input.take(out, events), 0u);
    EXPECT_TRUE(events.brk);
    // take only sets flags, so they are cleared before the next call.
    events = {};
    // Only the 3 comes out, and the incomplete mark stays buffered.
    ASSERT_EQ(input.take(out, events), 1u);
    EXPECT_EQ(out[0], 3);
    // The error mark is split across two reads of the driver.
    input.feed(rest);
    EXPECT_EQ(input.take(out, events), 0u);
    EXPECT_TRUE(events.error);
    ASSERT_EQ(input.take(out, events), 1u);
    EXPECT_EQ(out[0], 4);
    // After the 4, nothing remains buffered.
    EXPECT_TRUE(input.empty());
}

} // namespace
} // namespace kalto::test
