/*
 * Builds request frames and classifies received reply bytes for one LAN exchange. A request is the
 * code byte, the user password checksum and a payload that the catalogue's build function writes
 * for that code. A reply is classified by its first byte and, when it echoes the request code,
 * decoded by the catalogue's decode function. The reader's fit, missing count and refusal tell the
 * caller whether to receive more bytes.
 */
#include "link/lan_frame.h"
#include "common/byte_writer.h"
#include "common/cformat.h"
#include "link/command_catalogue.h"
#include "link/command_codes.h"

namespace kalto {

size_t buildRequest(uint8_t code, int32_t userChecksum, const CommandArguments& args, std::vector<uint8_t>& out) {
    // Cleared first, so every 0 return leaves an empty buffer and nothing is sent.
    out.clear();
    const CommandSpec* entry = findCommand(code);
    if (!entry) return 0;
    ByteWriter writer(out);
    writer.u8(code).i32(userChecksum);
    if (entry->build) entry->build(writer, args);
    // An oversized request is discarded whole: a payload that takes the frame to 10,000,001 bytes
    // returns 0.
    if (out.size() > kLanBufferSize) {
        out.clear();
        return 0;
    }
    return out.size();
}

DecodedReply decodeReply(uint8_t requestCode, std::span<const uint8_t> received, const DecodeContext& context) {
    DecodedReply result;
    // With no bytes, the default result is Foreign and Short with 1 missing, so the caller
    // receives at least one byte.
    if (received.empty()) return result;
    ReplyReader reader(received);
    const uint8_t first = received[0];
    if (first == requestCode) {
        result.kind = ReplyKind::Normal;
        const CommandSpec* entry = findCommand(requestCode);
        if (entry && entry->decode) entry->decode(reader, context, result.reply);
    } else if (first == PW_ERROR) {
        result.kind = ReplyKind::PasswordError;
    } else if (first == COM_OCCUPIED) {
        result.kind = ReplyKind::Occupied;
        OccupiedReply occupied;
        occupied.clientAddress = reader.ipv4();
        occupied.adminChecksum = reader.i32();
        result.reply = occupied;
    } else {
        result.kind = ReplyKind::Foreign;
    }
    // The reader's verdict is taken for every kind, including those for which nothing was read.
    result.fit = reader.fit();
    result.missing = reader.missing();
    result.refusal = reader.refusal();
    return result;
}

std::string dottedAddress(uint32_t word) {
    // The lowest byte prints first: the word 0x0100A8C0 prints as 192.168.0.1.
    return cformat("%u.%u.%u.%u", word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF, (word >> 24) & 0xFF);
}

} // namespace kalto
