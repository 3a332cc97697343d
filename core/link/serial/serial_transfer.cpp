/*
 * Frames outgoing data and hands each message to the two-line or six-line procedure chosen at
 * construction; receiving is left wholly to that procedure.
 */
#include "link/serial/serial_transfer.h"
#include "link/serial/serial_frame.h"
#include "link/serial/six_line_transfer.h"
#include "link/serial/two_line_transfer.h"

namespace kalto {

bool SerialTransfer::Send_Message(std::span<const uint8_t> data) {
    const auto frame = frameMessage(data);
    // Data longer than kMaxMessageBytes fails before anything is sent.
    if (!frame) return false;
    return twoLine_ ? sendTwoLine(line_, *frame) : sendSixLine(line_, *frame);
}

std::optional<std::vector<uint8_t>> SerialTransfer::Receive_Message() {
    return twoLine_ ? receiveTwoLine(line_) : receiveSixLine(line_);
}

} // namespace kalto
