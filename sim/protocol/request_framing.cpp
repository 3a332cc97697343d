/*
 * Turns the bytes received so far into a FramedRequest. It looks up the command by the first byte,
 * refuses oversized input and takes the 5-byte header (code plus a 4-byte checksum). It then runs
 * either the command's own parser or its generic layout over the payload through a RequestReader.
 * The result stays Incomplete until enough bytes arrive, and every Malformed result carries a
 * problem text.
 */
#include "protocol/request_framing.h"
#include <cstring>

namespace kalto::sim {

FramedRequest frameRequest(std::span<const uint8_t> bytes) {
    FramedRequest f;
    // Empty input stays Incomplete because the command code has not arrived yet.
    if (bytes.empty()) return f;
    const CommandEntry* entry = findCommand(bytes[0]);
    if (!entry) {
        f.status = ParseStatus::Malformed;
        f.problem = "unknown command code " + std::to_string(bytes[0]);
        return f;
    }
    // The size check comes after the code lookup, so an unknown first byte is reported as such
    // even in an oversized buffer.
    if (bytes.size() > kMaxRequestSize) {
        f.status = ParseStatus::Malformed;
        f.problem = "request longer than " + std::to_string(kMaxRequestSize) + " bytes";
        return f;
    }
    // With fewer than 5 bytes, e.g. the code and 2 checksum bytes, the default Incomplete status
    // is returned and the server keeps reading.
    if (bytes.size() < kRequestHeaderSize) return f;
    f.request.code = bytes[0];
    std::memcpy(&f.request.checksum, bytes.data() + 1, 4);
    RequestReader in(bytes.subspan(kRequestHeaderSize));
    f.status = entry->parser ? entry->parser(in, f.request) : parseLayout(entry->layout, in, f.request);
    if (f.status == ParseStatus::Malformed) {
        // When the reader recorded no reason, the message counts the bytes left over, e.g. 3
        // trailing bytes give "3 bytes after the end of the ... request".
        f.problem = in.problem().empty() ? std::to_string(in.remaining()) + " bytes after the end of the " +
                                               entry->name + " request"
                                         : std::string(entry->name) + ": " + in.problem();
    }
    return f;
}

} // namespace kalto::sim
