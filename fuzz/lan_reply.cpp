// Every LAN reply decoder, reached through the catalogue as the client reaches it: the
// reply arrives in pieces and is decoded again whenever the bytes the layout asked for
// are in. Input: code selector, receiver count and piece-size seed, then the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "link/command_catalogue.h"
#include "link/lan_frame.h"

namespace {

using kalto::DecodeContext;
using kalto::DecodedReply;
using kalto::ReplyFit;

// The commands whose replies carry more than the code byte.
std::vector<uint8_t> decodedCodes() {
    std::vector<uint8_t> codes;
    for (const auto& entry : kalto::commandCatalogue())
        if (entry.decode) codes.push_back(entry.code);
    return codes;
}

// A short reply's `missing` is a promise: fewer bytes than that cannot complete it, or
// the client would wait for bytes that never come.
void checkPromise(uint8_t code, std::span<const uint8_t> reply, size_t total, const DecodedReply& decoded,
                  const DecodeContext& context) {
    if (decoded.missing == 0) std::abort();
    const size_t shortOfPromise = total + decoded.missing - 1;
    if (decoded.missing > 1 && shortOfPromise <= reply.size() &&
        kalto::decodeReply(code, reply.first(shortOfPromise), context).fit != ReplyFit::Short)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> codes = decodedCodes();
    if (size < 3) return 0;
    const uint8_t code = codes[data[0] % codes.size()];
    // Seven or more receivers, and none, lie outside every channel model: the decoders
    // that depend on it must refuse rather than read.
    const DecodeContext context{data[1] & 0x07};
    // With the high bit the reply's first byte is taken as it comes (password error,
    // occupied, foreign); otherwise it repeats the request's code.
    std::vector<uint8_t> reply;
    if ((data[1] & 0x80) == 0) reply.push_back(code);
    reply.insert(reply.end(), data + 3, data + size);
    if (reply.empty()) return 0;

    uint32_t piece = data[2] | 1u;
    size_t total = 0;
    size_t needed = 1;
    bool decodedOnce = false;
    DecodedReply decoded;
    while (total < reply.size()) {
        piece = piece * 1103515245u + 12345u;
        total = std::min(reply.size(), total + 1 + (piece >> 16) % 97);
        if (total < needed) continue;
        decoded = kalto::decodeReply(code, std::span<const uint8_t>(reply).first(total), context);
        decodedOnce = true;
        if (decoded.fit != ReplyFit::Short) break;
        checkPromise(code, reply, total, decoded, context);
        needed = total + decoded.missing;
    }
    if (!decodedOnce) decoded = kalto::decodeReply(code, reply, context);
    return 0;
}
