#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include "common/byte_writer.h"
#include "measurement/batch_definition.h"
#include "protocol/request_reader.h"

namespace kalto::sim {

class World;

// A request as read from the wire: the header and the payload fields in layout order.
struct ParsedRequest {
    uint8_t code = 0;
    int32_t checksum = 0;
    uint32_t client = 0;       // IPv4 word of the requesting host
    double receivedAt = 0;     // real seconds
    std::vector<int32_t> ints; // u8, i32, ip and port fields
    std::vector<float> floats;
    std::vector<std::string> texts;
    std::vector<uint8_t> data; // file contents
    std::shared_ptr<Batch> batch;
};

using PayloadParser = ParseStatus (*)(RequestReader& in, ParsedRequest& out);
// Acts on the world and appends the reply payload behind the echoed code byte.
using Handler = void (*)(World& world, const ParsedRequest& request, ByteWriter& reply);

// One command of the protocol: its name, how its payload is laid out and what it does.
// Layout tokens: u8, i32, f32, ip (4 bytes, first octet first), port (2 bytes, most
// significant first), text (ending in NUL), each optionally repeated as "i32*6".
struct CommandEntry {
    uint8_t code;
    const char* name;
    const char* layout;
    PayloadParser parser; // for payloads a layout cannot describe; nullptr otherwise
    Handler handler;
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry* findCommand(uint8_t code);
std::optional<uint8_t> commandByName(std::string_view name);

ParseStatus parseLayout(const char* layout, RequestReader& in, ParsedRequest& out);

// The longest text a request may carry (paths and names).
constexpr size_t kMaxRequestText = 4095;

} // namespace kalto::sim
