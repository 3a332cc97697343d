#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include "link/command_arguments.h"
#include "link/command_catalogue.h"
#include "link/link_records.h"
#include "link/reply_reader.h"

namespace kalto {

// Size of the LAN client's send and receive buffers; no request is longer.
inline constexpr size_t kLanBufferSize = 10'000'000;
// Code byte and user password checksum.
inline constexpr size_t kRequestHeaderSize = 5;

// Writes the whole request of `code` into `out` (cleared first; its capacity is kept):
// code, user password checksum, payload. Returns the request length, or 0 when no
// request is defined for the code or the request would not fit the send buffer; then
// nothing is to be sent.
size_t buildRequest(uint8_t code, int32_t userChecksum, const CommandArguments& args, std::vector<uint8_t>& out);

// What a reply turned out to be, judged by its first byte.
enum class ReplyKind {
    Normal,        // byte 0 repeats the request's code
    PasswordError, // PW_ERROR
    Occupied,      // COM_OCCUPIED
    Foreign,       // any other first byte: ignored
};

struct DecodedReply {
    ReplyKind kind = ReplyKind::Foreign;
    ReplyFit fit = ReplyFit::Short;
    size_t missing = 1;    // while Short: bytes at least still needed
    std::string refusal;   // while Refused: why
    Reply reply;
};

// Decodes the bytes received so far for a request of `requestCode`. A Short result
// tells the caller to receive at least `missing` more bytes before trying again.
DecodedReply decodeReply(uint8_t requestCode, std::span<const uint8_t> received, const DecodeContext& context);

// "%d.%d.%d.%d" of an IPv4 word (first octet in the lowest byte).
std::string dottedAddress(uint32_t word);

} // namespace kalto
