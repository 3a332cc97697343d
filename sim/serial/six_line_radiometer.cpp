/*
 * Plays the radiometer's side of the six-line handshakes on a NullModemLine, waiting at most 5 s
 * for each step of the host. receive either reads a 32-bit baud rate or takes a frame, checks it
 * and signals the verdict. send offers a frame and repeats it until the host accepts. Both give up
 * after 50 tries, and the fault switches in faults_ are used up as they strike.
 */
#include "serial/six_line_radiometer.h"
#include "serial/serial_frames.h"

namespace kalto::sim {

namespace {
constexpr int kMaxRepeats = 50;
}

bool SixLineRadiometer::programBaud(int32_t& baud) {
    // RI tells the host the radiometer is ready, and the host answers by dropping RTS. Each bit
    // then comes on DTR at a rise of RTS, lowest bit first, and is acknowledged on CTS.
    line_.setRi(true);
    if (!waitRts(false)) return false;
    line_.setRi(false);
    uint32_t value = 0;
    for (int bit = 0; bit < 32; ++bit) {
        if (!waitRts(true)) return false;
        if (line_.dtr()) value |= 1u << bit;
        line_.setCts(true);
        if (!waitRts(false)) return false;
        line_.setCts(false);
    }
    baud = static_cast<int32_t>(value);
    return true;
}

std::optional<std::vector<uint8_t>> SixLineRadiometer::receive(int idleMs, int32_t& programmedBaud) {
    if (!line_.waitFor([](const NullModemLine& l) { return l.rts(); }, idleMs)) return std::nullopt;
    if (line_.dtr()) {
        // Baud programming yields no message whether or not it completed.
        programBaud(programmedBaud);
        return std::nullopt;
    }
    for (int repeats = 0; repeats < kMaxRepeats; ++repeats) {
        // From the second try on, the host must raise RTS again before it resends.
        if (repeats > 0 && !waitRts(true)) return std::nullopt;
        line_.setCts(true);
        if (!waitDtr(true)) return std::nullopt;
        line_.setCts(false);
        std::vector<uint8_t> frame;
        size_t expected = kSerialMaxFrame;
        bool cts = false;
        while (frame.size() < expected) {
            const auto byte = line_.readByte(kWaitMs);
            if (!byte) return std::nullopt;
            frame.push_back(*byte);
            cts = !cts;
            line_.setCts(cts);
            // Once the two length bytes are in, reading stops at length plus four; until then
            // kSerialMaxFrame bounds it.
            if (frame.size() == 2) expected = (frame[0] | (size_t{frame[1]} << 8)) + 4;
        }
        if (!waitRts(true)) return std::nullopt;
        line_.setCts(false);
        if (!line_.waitFor([](const NullModemLine& l) { return !l.rts() && !l.dtr(); }, kWaitMs)) return std::nullopt;
        const bool sound = serialFrameSound(frame);
        if (sound) line_.setCts(true);
        else line_.setRi(true);
        if (!waitDtr(true)) return std::nullopt;
        line_.setCts(false);
        line_.setRi(false);
        // The host drops DTR once it has seen the verdict go.
        if (!waitDtr(false)) return std::nullopt;
        if (sound) return std::vector<uint8_t>(frame.begin() + 2, frame.end() - 2);
    }
    return std::nullopt;
}

bool SixLineRadiometer::send(std::span<const uint8_t> data) {
    const std::vector<uint8_t> sound = serialFrame(data);
    for (int repeats = 0; repeats < kMaxRepeats; ++repeats) {
        line_.setCts(true);
        if (!waitRts(true)) return false;
        line_.setCts(false);
        line_.setRi(true);
        if (!waitRts(false)) return false;
        // Each try starts from the unspoiled frame, so a bad-check fault spoils one try and is
        // counted down once per try.
        std::vector<uint8_t> frame = sound;
        if (faults_.badCheckFrames > 0) {
            --faults_.badCheckFrames;
            frame.back() ^= 0x5A;
        }
        if (faults_.silenceAfterBytes >= 0) {
            const size_t keep = std::min(frame.size(), static_cast<size_t>(faults_.silenceAfterBytes));
            faults_.silenceAfterBytes = -1;
            line_.write(std::span(frame).first(keep));
            // A silenced frame is cut short and the send reports failure.
            return false;
        }
        if (faults_.breakAfterBytes >= 0) {
            const size_t before = std::min(frame.size(), static_cast<size_t>(faults_.breakAfterBytes));
            faults_.breakAfterBytes = -1;
            line_.write(std::span(frame).first(before));
            line_.sendBreak();
            line_.write(std::span(frame).subspan(before));
        } else {
            line_.write(frame);
        }
        line_.setRi(false);
        if (!line_.waitFor([](const NullModemLine& l) { return l.rts() || l.dtr(); }, kWaitMs)) return false;
        // RTS from the host accepts and DTR rejects; RI acknowledges the verdict and stays up
        // until the host drops that line.
        const bool accepted = line_.rts();
        line_.setRi(true);
        const bool released = accepted ? waitRts(false) : waitDtr(false);
        line_.setRi(false);
        if (!released) return false;
        if (accepted) return true;
    }
    return false;
}

} // namespace kalto::sim
