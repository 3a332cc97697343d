// kalto-sim's request reader as its server drives it: the bytes arrive in pieces and the
// request is framed again after each, until its layout is satisfied or it is refused.
// Input: command selector and piece-size seed, then the request after its code byte.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "protocol/command_table.h"
#include "protocol/request_framing.h"

using kalto::sim::ParseStatus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto& table = kalto::sim::commandTable();
    // Mostly a command the radiometer knows; one selector in eight keeps the raw byte,
    // so unknown codes are read too.
    std::vector<uint8_t> request;
    request.push_back(data[0] % 8 == 7 ? data[0] : table[data[0] % table.size()].code);
    request.insert(request.end(), data + 2, data + size);

    uint32_t piece = data[1] | 1u;
    size_t total = 0;
    while (total < request.size()) {
        piece = piece * 1103515245u + 12345u;
        total = std::min(request.size(), total + 1 + (piece >> 16) % 251);
        const auto framed = kalto::sim::frameRequest(std::span<const uint8_t>(request).first(total));
        if (framed.status != ParseStatus::Incomplete) break;
    }
    return 0;
}
