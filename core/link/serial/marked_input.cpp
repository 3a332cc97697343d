/*
 * Decodes the driver's marked byte stream: feed queues decoded items, keeping an unfinished mark
 * in partial_ across calls, and take hands out data bytes from the head up to the next event.
 */
#include "link/serial/marked_input.h"

namespace kalto {

void MarkedInput::feed(std::span<const uint8_t> raw) {
    // All queued items have been taken, so the queue is reset first.
    if (head_ > 0 && head_ >= pending_.size()) {
        pending_.clear();
        head_ = 0;
    }
    for (uint8_t byte : raw) {
        partial_.push_back(byte);
        if (partial_[0] != 0xFF) {
            pending_.push_back({Item::Byte, byte});
            partial_.clear();
        } else if (partial_.size() == 2 && partial_[1] == 0xFF) {
            pending_.push_back({Item::Byte, 0xFF});
            partial_.clear();
        } else if (partial_.size() == 2 && partial_[1] != 0x00) {
            // Not a mark the driver makes; keep both bytes as data.
            pending_.push_back({Item::Byte, 0xFF});
            pending_.push_back({Item::Byte, partial_[1]});
            partial_.clear();
        } else if (partial_.size() == 3) {
            // The third byte decides: 0xFF 0x00 0x00 is a break, 0xFF 0x00 0x41 an error, and the
            // erroneous byte itself is dropped.
            pending_.push_back({partial_[2] == 0 ? Item::Break : Item::Error, 0});
            partial_.clear();
        }
    }
}

size_t MarkedInput::take(std::span<uint8_t> into, LineEvents& events) {
    size_t got = 0;
    while (got < into.size() && head_ < pending_.size()) {
        const Item item = pending_[head_];
        if (item.kind != Item::Byte) {
            // Data already copied is returned first; the event waits for the next call, which
            // takes it alone and returns 0.
            if (got > 0) break;
            ++head_;
            (item.kind == Item::Break ? events.brk : events.error) = true;
            break;
        }
        into[got++] = item.byte;
        ++head_;
    }
    return got;
}

} // namespace kalto
