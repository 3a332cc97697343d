/*
 * Implements the fake port: bytes, breaks and errors queue in inbound_ for the host to read, host
 * actions are recorded in public fields and passed on to the attached peer, which may answer at
 * once, and reads that find nothing move the fake clock on.
 */
#include "link/serial/fake_serial_port.h"

namespace kalto::test {

void FakeSerialPort::deliver(std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) inbound_.push_back({Item::Byte, b});
}

bool FakeSerialPort::write(std::span<const uint8_t> bytes) {
    if (refuseWrites > 0) {
        --refuseWrites;
        // A refused write still raises the error event and costs one millisecond.
        events_.error = true;
        advance(1);
        return false;
    }
    writes.emplace_back(bytes.begin(), bytes.end());
    if (peer_) peer_->onWrite(*this, bytes);
    return true;
}

size_t FakeSerialPort::read(std::span<uint8_t> into) {
    size_t got = 0;
    while (got < into.size() && !inbound_.empty()) {
        const Item item = inbound_.front();
        if (item.kind != Item::Byte) {
            // A break or error is consumed only when it leads the queue, so bytes before it come
            // in one read and the event in the next.
            if (got > 0) break;
            inbound_.pop_front();
            (item.kind == Item::Break ? events_.brk : events_.error) = true;
            break;
        }
        into[got++] = item.byte;
        inbound_.pop_front();
    }
    // Moving the clock on empty reads lets host loops waiting on a time limit run out.
    if (got == 0) advance(1);
    return got;
}

ModemStatus FakeSerialPort::modemStatus() {
    ++polls;
    if (peer_) peer_->onPoll(*this);
    return lines;
}

void FakeSerialPort::setRts(bool on) {
    if (on == rts) return;
    rts = on;
    if (peer_) peer_->onRts(*this, on);
}

void FakeSerialPort::setDtr(bool on) {
    if (on == dtr) return;
    dtr = on;
    if (peer_) peer_->onDtr(*this, on);
}

void FakeSerialPort::purge() {
    ++purges;
    // Pending bytes go, but queued breaks and errors stay.
    std::erase_if(inbound_, [](const Item& i) { return i.kind == Item::Byte; });
}

LineEvents FakeSerialPort::takeLineEvents() {
    const LineEvents e = events_;
    events_ = {};
    return e;
}

} // namespace kalto::test
