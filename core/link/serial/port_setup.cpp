#include "link/serial/port_setup.h"
#include <string_view>
#include "link/serial/handshake.h"
#include "link/serial/message_channel.h"

namespace kalto {

namespace {

constexpr int kDetectRepeats = 50;
constexpr double kSixLineBudgetSeconds = 20.0;
constexpr double kTwoLineBudgetSeconds = 0.05;
constexpr int32_t kBaudBudgetDivisor = 5;
constexpr int32_t kBitPauseMs = 1;
constexpr int32_t kAfterProgrammingMs = 500;

// The driver call repeated as the cable check does, to give slow adapters their time.
void holdDtr(SerialPort& port, bool on) {
    for (int i = 0; i < kDetectRepeats; ++i) port.setDtr(on);
}

int32_t secondOf(DayClock& clock) { return clock.millisecondsOfDay() / 1000; }

// Spins until the second changes; false when it does not within a few seconds (a clock
// that stands still).
bool nextSecond(DayClock& clock) {
    const int32_t start = secondOf(clock);
    for (int64_t spins = 0; spins < 2'000'000'000; ++spins)
        if (secondOf(clock) != start) return true;
    return false;
}

} // namespace

CableKind detectCable(SerialPort& port, int32_t cableMode, int32_t configuredBaud) {
    const CableKind six{false, configuredBaud, kCableSixLinesText};
    const CableKind two{true, kTwoLineBaud, kCableTwoLinesText};
    if (cableMode == kCableSixLine) return six;
    if (cableMode == kCableTwoLine) return two;
    int points = 0;
    holdDtr(port, false);
    if (!port.modemStatus().cts) ++points;
    holdDtr(port, true);
    if (port.modemStatus().cts) ++points;
    holdDtr(port, false);
    return points == 2 ? two : six;
}

int32_t measurePollBudget(SerialPort& port, DayClock& clock, bool twoLine) {
    if (!nextSecond(clock)) return 1;
    int64_t statusReads = 0;
    const int32_t first = secondOf(clock);
    while (secondOf(clock) == first) {
        port.modemStatus();
        ++statusReads;
    }
    int64_t clockReads = 0;
    const int32_t second = secondOf(clock);
    while (secondOf(clock) == second) ++clockReads;
    // The clock read inside the first loop is taken out of the time of one status read.
    double perRead = 1.0 / static_cast<double>(statusReads);
    if (clockReads > 0) perRead -= 1.0 / static_cast<double>(clockReads);
    if (perRead <= 0.0) perRead = 1.0 / static_cast<double>(statusReads);
    const double seconds = twoLine ? kTwoLineBudgetSeconds : kSixLineBudgetSeconds;
    const double budget = seconds / perRead;
    return budget >= 2e9 ? 2'000'000'000 : std::max<int32_t>(1, static_cast<int32_t>(budget));
}

bool setUpPort(SerialPort& port, DayClock& clock, int32_t cableMode, int32_t configuredBaud, PortSetUp& out) {
    out.cable = detectCable(port, cableMode, configuredBaud);
    if (!port.configure(PortSettings{out.cable.baud, out.cable.twoLine})) return false;
    port.setRts(false);
    port.setDtr(false);
    port.purge();
    out.pollBudget = measurePollBudget(port, clock, out.cable.twoLine);
    return true;
}

bool programBaudRate(MessageChannel& channel, SerialPort& port, DayClock& clock, const PortSetUp& setUp) {
    if (setUp.cable.twoLine) {
        constexpr std::string_view command = "MC5";
        return channel.Send_Message(std::span(reinterpret_cast<const uint8_t*>(command.data()), command.size()));
    }
    const int32_t budget = setUp.pollBudget / kBaudBudgetDivisor;
    auto fail = [&] {
        port.setRts(false);
        port.setDtr(false);
        return false;
    };
    port.setDtr(true);
    port.setRts(true);
    if (!waitForLine(port, InputLine::Ri, true, budget)) return fail();
    port.setRts(false);
    port.setDtr(false);
    const auto rate = static_cast<uint32_t>(setUp.cable.baud);
    for (int bit = 0; bit < 32; ++bit) {
        clock.pause(kBitPauseMs);
        port.setDtr(((rate >> bit) & 1u) != 0);
        port.setRts(true);
        if (!waitForLine(port, InputLine::Cts, true, budget)) return fail();
        port.setRts(false);
        // The radiometer drops CTS when it has seen RTS go; the next bit waits for that,
        // or a radiometer slower than this host would find two strobes merged into one.
        if (!waitForLine(port, InputLine::Cts, false, budget)) return fail();
    }
    port.setRts(false);
    port.setDtr(false);
    clock.pause(kAfterProgrammingMs);
    return true;
}

} // namespace kalto
