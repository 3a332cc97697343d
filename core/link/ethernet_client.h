#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "link/command_queue.h"
#include "link/lan_frame.h"
#include "link/link_flags.h"
#include "link/link_settings.h"
#include "link/reply_hooks.h"
#include "link/request_arguments.h"
#include "link/stop_signal.h"

namespace kalto {

class EthernetCom;

// The parts of the LAN command layer the LAN thread works with directly.
struct ClientParts {
    CommandQueue& queue;
    LinkFlags& flags;
    LinkSettings& settings;
    RequestArguments& arguments;
    const ReplyHooks& hooks;
};

// The LAN client thread: waits for the command event, performs one exchange per
// queued command (its own TCP connection, one request, one reply, close) and hands the
// reply to the command's handler. Its send and receive buffers are allocated once when
// the thread starts and live as long as it runs. Every wait ends when it is stopped.
class TEthernetClient {
public:
    static constexpr const char* kThreadName = "TCP_IP_Client_Thread";

    TEthernetClient(EthernetCom& com, ClientParts parts, const StopSignal& stop);
    void run();

private:
    enum class Wait { Ready, TimedOut, Stopped };

    void serveOne();
    bool bindTo(int fd, uint32_t host);
    // The IDENTITY exchange that precedes a command while the radiometer is not identified.
    std::optional<ExchangeFailure> identify(uint32_t address, uint16_t port, uint32_t host);
    // Connects a bound socket and performs the exchange of `code`; nothing when the reply was used.
    std::optional<ExchangeFailure> converse(int fd, uint8_t code, uint32_t address, uint16_t port);
    // Connects (non-blocking, bounded wait); returns whether the connection was made.
    bool connectTo(int fd, uint32_t address, uint16_t port);
    // Sends the request, receives the reply as far as its layout needs; returns the
    // number of bytes received, -1 for a failed or timed-out exchange without bytes.
    long exchange(int fd, uint8_t code, size_t requestLength, DecodedReply& decoded);
    bool sendAll(int fd, size_t length);
    std::optional<ExchangeFailure> dispatch(uint8_t code, const DecodedReply& decoded);
    // Returns the command that becomes the retry command.
    uint8_t afterBindFailure(int errorNumber, uint32_t hostAddress);
    void afterConnectionFailure();
    void armRetry();
    void reportFailure(uint8_t code, ExchangeFailure why);
    Wait waitFor(int fd, short events, std::chrono::milliseconds timeout);

    EthernetCom& com_;
    ClientParts parts_;
    const StopSignal& stop_;
    std::vector<uint8_t> send_;
    std::unique_ptr<uint8_t[]> receive_;
    bool hostIpMessageShown_ = false;
    bool identified_ = false; // an IDENTITY reply came since the link was last lost
};

} // namespace kalto
