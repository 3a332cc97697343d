/*
 * Sends and receives frames over a six-line cable by handshake on RTS, DTR, CTS and RI, each wait
 * bounded by the poll budget measured at set-up. The sender offers a frame, writes it byte by byte
 * and then reads a verdict: CTS accepts it, while RI makes the sender offer it again. The receiver
 * reads a frame between RI edges, then accepts good data with an RTS pulse or asks for repetition
 * with a DTR pulse. Both sides give up after kMaxTransferRepetitions repetitions.
 */
#include "link/serial/six_line_transfer.h"
#include <algorithm>
#include <array>
#include "link/serial/handshake.h"
#include "link/serial/serial_frame.h"

namespace kalto {

namespace {

constexpr int32_t kFrameReadLimitMs = 5000;
constexpr int32_t kLineErrorPauseMs = 50;
constexpr int32_t kRejectBudget = 1'000'000;
constexpr int32_t kRejectPauseDivisor = 5000;

// Turns both outputs off and reports failure, the common way out of a failed wait.
bool dropBoth(SerialPort& port) {
    port.setRts(false);
    port.setDtr(false);
    return false;
}

// One attempt of sending the frame; the verdict line, or nothing when a wait failed.
std::optional<InputLine> offerFrame(SerialLine& line, std::span<const uint8_t> frame) {
    SerialPort& port = line.port;
    const int32_t n = line.pollBudget;
    // Purging first drops stale input, so the handshake starts from a clear line.
    port.purge();
    port.setRts(true);
    // The opening raises RTS until CTS rises, then DTR until CTS falls; each failure drops the
    // output it raised.
    if (!waitForLine(port, InputLine::Cts, true, n)) {
        port.setRts(false);
        return std::nullopt;
    }
    port.setDtr(true);
    if (!waitForLine(port, InputLine::Cts, false, n)) {
        port.setDtr(false);
        return std::nullopt;
    }
    port.setRts(false);
    for (size_t i = 0; i < frame.size(); ++i) {
        const bool written = port.write(frame.subspan(i, 1));
        // Each byte is confirmed by a CTS toggle: up after bytes 0, 2, 4 and down after bytes 1,
        // 3, 5. For example, a 6-byte frame needs CTS up, down, up, down, up, down.
        if (!written || !waitForLine(port, InputLine::Cts, i % 2 == 0, n)) {
            dropBoth(port);
            return std::nullopt;
        }
    }
    port.setRts(true);
    if (!waitForLine(port, InputLine::Cts, false, n)) {
        port.setRts(false);
        return std::nullopt;
    }
    dropBoth(port);
    // The verdict wait gets half the budget.
    return waitForCtsOrRi(port, n / 2);
}

// Answers the verdict: DTR on until the line that carried it drops.
bool acknowledgeVerdict(SerialPort& port, InputLine verdict, int32_t budget) {
    port.setDtr(true);
    // The acknowledgement stays on until the line that gave the verdict drops; a line that stays
    // high counts as failure.
    const bool dropped = waitForLine(port, verdict, false, budget);
    port.setDtr(false);
    return dropped;
}

enum class FrameRead { Whole, LineError, Failed };

// Reads one frame as it arrives, stopping at a line error.
FrameRead readFrame(SerialLine& line, std::vector<uint8_t>& frame) {
    // The five seconds count from the start, but the limit is checked only when a read returns
    // nothing, so a steady trickle of bytes keeps the read going.
    const TimeLimit limit{line.clock.millisecondsOfDay(), kFrameReadLimitMs};
    frame.clear();
    // Until the length field arrives, the frame may be as long as the largest frame; e.g. L = 6
    // then sets the expected size to 10.
    size_t expected = kMaxFrameBytes;
    std::array<uint8_t, 512> chunk{};
    while (frame.size() < expected) {
        const size_t want = std::min(chunk.size(), expected - frame.size());
        const size_t got = line.port.read(std::span(chunk).first(want));
        frame.insert(frame.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        const LineEvents events = line.port.takeLineEvents();
        // A line error or break ends the read at once, keeping what was read, so the receiver can
        // ask for a repetition.
        if (events.error || events.brk) return FrameRead::LineError;
        if (frame.size() >= 2) {
            const auto length = frameDataLength(frame);
            // A length over the limit ends the whole receive rather than asking for a repeat.
            if (!length) return FrameRead::Failed;
            expected = *length + kFrameOverhead;
        }
        if (got == 0 && limit.passed(line.clock.millisecondsOfDay())) return FrameRead::Failed;
    }
    return frame.size() == expected ? FrameRead::Whole : FrameRead::Failed;
}

} // namespace

bool sendSixLine(SerialLine& line, std::span<const uint8_t> frame) {
    SerialPort& port = line.port;
    // Both outputs start off, the idle state the opening expects.
    dropBoth(port);
    // One first offer plus up to kMaxTransferRepetitions repetitions, so at most 21 offers.
    for (int attempt = 0; attempt <= kMaxTransferRepetitions; ++attempt) {
        const auto verdict = offerFrame(line, frame);
        if (!verdict) return false;
        if (!acknowledgeVerdict(port, *verdict, line.pollBudget)) return false;
        if (*verdict == InputLine::Cts) return true;
        // A rejection pauses for budget / 5000 before the next offer, e.g. 20 for a budget of
        // 100000.
        pollPause(port, line.pollBudget / kRejectPauseDivisor);
    }
    return false;
}

std::optional<std::vector<uint8_t>> receiveSixLine(SerialLine& line) {
    SerialPort& port = line.port;
    const int32_t n = line.pollBudget;
    dropBoth(port);
    std::vector<uint8_t> frame;
    for (int attempt = 0; attempt <= kMaxTransferRepetitions; ++attempt) {
        port.purge();
        // The radiometer opens with CTS, RTS answers it, and RI marks the start of the frame.
        if (!waitForLine(port, InputLine::Cts, true, n)) return std::nullopt;
        port.setRts(true);
        if (!waitForLine(port, InputLine::Ri, true, n)) {
            port.setRts(false);
            return std::nullopt;
        }
        port.setRts(false);
        const FrameRead read = readFrame(line, frame);
        // A timed-out or over-long frame ends the receive without asking for a repeat.
        if (read == FrameRead::Failed) return std::nullopt;
        // The radiometer drops RI when it has sent the frame; the wait is bounded by the
        // handshake budget like every other.
        if (!waitForLine(port, InputLine::Ri, false, n)) return std::nullopt;
        // After a line error the line gets 50 ms to settle before the repetition is asked for.
        if (read == FrameRead::LineError) line.clock.pause(kLineErrorPauseMs);
        if (read == FrameRead::Whole) {
            if (const auto data = frameData(frame)) {
                // Good check bytes: an RTS pulse answered by an RI pulse accepts the frame.
                port.setRts(true);
                if (!waitForLine(port, InputLine::Ri, true, n)) {
                    port.setRts(false);
                    return std::nullopt;
                }
                port.setRts(false);
                if (!waitForLine(port, InputLine::Ri, false, n)) return std::nullopt;
                return std::vector<uint8_t>(data->begin(), data->end());
            }
        }
        // Bad check bytes or a line error: a DTR pulse answered by RI asks for the frame again,
        // waiting with the fixed kRejectBudget instead of the measured budget.
        port.setDtr(true);
        if (!waitForLine(port, InputLine::Ri, true, kRejectBudget)) {
            port.setDtr(false);
            return std::nullopt;
        }
        port.setDtr(false);
        if (!waitForLine(port, InputLine::Ri, false, kRejectBudget)) return std::nullopt;
        // Line events left over from the failed frame are cleared, so they do not end the next
        // read.
        port.takeLineEvents();
    }
    return std::nullopt;
}

} // namespace kalto
