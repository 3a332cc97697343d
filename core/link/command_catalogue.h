#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include "link/command_arguments.h"
#include "link/link_records.h"
#include "link/reply_reader.h"

namespace kalto {

class ByteWriter;
class EthernetCom;

// The part of the program state that a reply decoder needs.
struct DecodeContext {
    int32_t receivers = 0; // n of the channel model; 0 before the first identity
};

// Writes the payload behind the 5-byte header.
using RequestBuilder = void (*)(ByteWriter& payload, const CommandArguments& args);
// Reads the reply behind its code byte into one of the Reply records. The reader tells
// afterwards whether the bytes sufficed, how many are missing, or why they are refused.
using ReplyDecoder = void (*)(ReplyReader& reply, const DecodeContext& context, Reply& out);
// Stores the decoded values into the link state and runs the display step (LAN thread).
using ReplyHandler = void (*)(EthernetCom& com, const Reply& reply);
// Runs on the LAN thread right before the request goes out.
using BeforeSend = void (*)(EthernetCom& com);

// One LAN command: its code, how its request is built, how its reply is read and what
// the host does with it. The name comes from the command names table.
struct CommandSpec {
    uint8_t code;
    RequestBuilder build;      // nullptr: the request is the header alone
    ReplyDecoder decode;       // nullptr: the code byte alone confirms the command
    ReplyHandler handle;       // nullptr: only the reply listeners of the code run
    const char* replyMessage;  // operator message shown when the reply arrives, or nullptr
    BeforeSend beforeSend;     // nullptr: nothing to do before sending
};

std::span<const CommandSpec> commandCatalogue();
// nullptr for codes without a command.
const CommandSpec* findCommand(uint8_t code);

} // namespace kalto
