/*
 * Serves queued LAN commands one exchange at a time on the client thread. run waits for the
 * command event, and serveOne opens a fresh non-blocking socket for each command, binds it to the
 * host address, identifies the radiometer first when needed, then connects, sends the built
 * request and reads until the decoder accepts the reply. Decoded replies go to the catalogue's
 * handler, the hooks, the reply message and the listeners; failures go to observeFailure. Every
 * path through serveOne ends in finishExchange or restWithCommandPending, which keeps the queue's
 * idle event right. Each wait polls the socket together with the stop signal's wake descriptor, so
 * a stop ends any wait.
 */
#include "link/ethernet_client.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <string>
#include "common/cformat.h"
#include "link/command_catalogue.h"
#include "link/command_codes.h"
#include "link/command_names.h"
#include "link/ethernet_com.h"
#include "link/reply_handlers.h"
#include "link/socket_errors.h"

namespace kalto {

namespace {

constexpr const char* kNoRadiometer = "NO RADIOMETER!";
constexpr const char* kIncompleteReply = "Incomplete reply from radiometer!";

// Closes the descriptor when its scope ends, so every return path in serveOne and identify
// releases its socket.
class SocketCloser {
public:
    explicit SocketCloser(int fd) : fd_(fd) {}
    ~SocketCloser() { ::close(fd_); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;
private:
    int fd_;
};

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address; // the IPv4 word is the address in network order
    return sa;
}

} // namespace

TEthernetClient::TEthernetClient(EthernetCom& com, ClientParts parts, const StopSignal& stop)
    : com_(com), parts_(parts), stop_(stop) {}

void TEthernetClient::run() {
    // The system keeps 15 characters of a thread name.
    const std::string name(kThreadName);
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    // Both buffers are set up once per thread at kLanBufferSize and reused for every exchange.
    send_.reserve(kLanBufferSize);
    receive_.reset(new uint8_t[kLanBufferSize]);
    while (!stop_.requested()) {
        if (!parts_.queue.waitForCommand([&] { return stop_.requested(); })) break;
        if (stop_.requested()) {
            parts_.queue.passOnSignal(); // the signal belongs to the client that follows
            break;
        }
        serveOne();
    }
}

// Polls the socket and, when the stop signal has a wake descriptor, that descriptor too. Returns
// Ready only for events on the socket; error or hang-up events also count as Ready, which leaves
// the failure to the call that follows.
TEthernetClient::Wait TEthernetClient::waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{fd, events, 0}, {stop_.wakeFd(), POLLIN, 0}};
    const int nfds = stop_.wakeFd() >= 0 ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (stop_.requested()) return Wait::Stopped;
        // ceil rounds a remainder such as 0.4 ms up to 1 ms, so poll gets no zero while time is
        // left; a deadline already passed gives 0, a check that does not block.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int r = ::poll(fds, nfds, static_cast<int>(std::max<long long>(0, left.count())));
        if (r < 0 && errno == EINTR) continue;
        if (stop_.requested()) return Wait::Stopped;
        if (r > 0 && fds[0].revents) return Wait::Ready;
        // A wake on the stop descriptor alone, without a stop request, polls again for the time
        // that is left.
        if (r <= 0) return Wait::TimedOut;
    }
}

void TEthernetClient::serveOne() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        // The command stays pending; the next queued command wakes the worker again.
        parts_.queue.restWithCommandPending();
        return;
    }
    uint8_t code = 0;
    std::optional<ExchangeFailure> failure;
    {
        SocketCloser closer(fd);
        bool fromDns = false;
        // nextDestination reports through fromDns whether the address came from a name look-up;
        // only then does the link state take it over.
        const auto [address, port] = parts_.settings.nextDestination(fromDns);
        if (fromDns) {
            // Structured bindings are copied into named captures, since a lambda cannot capture
            // them directly before C++20.
            com_.updateState([&, address = address, port = port](LinkState& s) {
                s.radiometerAddress = address;
                s.radiometerPort = port;
            });
        }
        const uint32_t host = parts_.settings.hostAddressFor(address);
        // On a bind failure afterBindFailure takes the pending command off the queue, and it is
        // reported as NoConnection.
        if (!bindTo(fd, host)) {
            code = afterBindFailure(socketErrorNumber(errno), host);
            parts_.flags.lanTest = false;
            reportFailure(code, ExchangeFailure::NoConnection);
            parts_.queue.finishExchange();
            return;
        }
        parts_.flags.bound = true;
        hostIpMessageShown_ = false;
        // peek leaves the code pending until countTaken, so a push of the same code during the
        // exchange is refused.
        if (!parts_.queue.peek(code)) {
            parts_.queue.finishExchange();
            return;
        }
        if (parts_.flags.clientBlocked && code != UNLOCK_CLIENT) {
            // While another client holds the radiometer only UNLOCK_CLIENT goes out.
            parts_.queue.countTaken();
            reportFailure(code, ExchangeFailure::Blocked);
            parts_.queue.finishExchange();
            return;
        }
        if (code == UNLOCK_CLIENT) parts_.flags.clientBlocked = false;
        // Data replies are read with the receiver count of the identity, so a radiometer
        // the worker has not identified since the link came up is asked first.
        if (!identified_ && !isAccessCommand(code)) failure = identify(address, port, host);
        // converse runs only when the identity succeeded or was not needed. A failed identity
        // becomes this command's failure: identify reports it once for IDENTITY, and the code is
        // reported again below.
        if (!failure) failure = converse(fd, code, address, port);
        // The code is counted off even when the exchange failed; after a NoConnection failure the
        // repeat timer is armed instead.
        parts_.queue.countTaken();
    }
    // This runs after the socket is closed, so the pause for the host address does not hold the
    // socket open.
    if (failure == ExchangeFailure::NoConnection) afterConnectionFailure();
    parts_.flags.lanTest = false;
    if (failure) reportFailure(code, *failure);
    parts_.queue.finishExchange();
    // UNLOCK_CLIENT ends by closing the password and interface windows and, when the hooks supply
    // a reconnect function, calling it on this thread.
    if (code == UNLOCK_CLIENT) {
        com_.display([](LinkDisplay& d) { d.closePasswordAndInterfaceWindows(); });
        parts_.flags.clientBlocked = false;
        if (const auto reconnect = parts_.hooks.reconnect()) reconnect();
    }
}

bool TEthernetClient::bindTo(int fd, uint32_t host) {
    const sockaddr_in local = socketAddress(host, 0);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

// Uses a socket of its own, bound to the same host address, and leaves the command's socket
// unconnected for the exchange that follows. Only a NoConnection failure clears identified_; other
// failures leave it as it was.
std::optional<ExchangeFailure> TEthernetClient::identify(uint32_t address, uint16_t port, uint32_t host) {
    std::optional<ExchangeFailure> failure = ExchangeFailure::NoConnection;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0) {
        SocketCloser closer(fd);
        if (bindTo(fd, host)) failure = converse(fd, IDENTITY, address, port);
    }
    if (failure == ExchangeFailure::NoConnection) identified_ = false;
    if (failure) reportFailure(IDENTITY, *failure);
    return failure;
}

std::optional<ExchangeFailure> TEthernetClient::converse(int fd, uint8_t code, uint32_t address, uint16_t port) {
    // On a connection failure connectedNow and identified_ both drop, so the next data command
    // identifies the radiometer again.
    if (!connectTo(fd, address, port)) {
        parts_.flags.connectedNow = false;
        identified_ = false;
        return ExchangeFailure::NoConnection;
    }
    parts_.flags.connectedNow = true;
    parts_.flags.linkUp = true;
    com_.showConnectionText(std::string(commandName(code)));
    // build fills send_ and returns its length. A length of 0 skips the exchange and leaves a
    // NoReply failure with the reply text "<:0".
    const size_t length = parts_.arguments.build(code, parts_.settings.userPasswordChecksum(), send_);
    // A 5-byte request, for example, reads ">:5".
    const std::string request = ">:" + std::to_string(length);
    com_.updateState([&](LinkState& s) {
        s.texts.request = request;
        s.texts.reply = "<:";
    });
    com_.display([&](LinkDisplay& d) {
        d.showRequestLength(request);
        d.showReplyLength("<:");
    });
    std::optional<ExchangeFailure> failure = ExchangeFailure::NoReply;
    long received = 0;
    if (length > 0) {
        DecodedReply decoded;
        received = exchange(fd, code, length, decoded);
        // exchange returns -1 when nothing went out or nothing came back; that is still NoReply,
        // and the reply text becomes "<:-1".
        if (received < 1) {
            com_.showConnectionText(kNoRadiometer);
        } else if (decoded.fit == ReplyFit::Short) {
            com_.showConnectionText(kIncompleteReply);
            failure = ExchangeFailure::IncompleteReply;
        } else if (decoded.fit == ReplyFit::Refused) {
            com_.showConnectionText(decoded.refusal);
            failure = ExchangeFailure::Refused;
        } else {
            failure = dispatch(code, decoded);
            // STANDBY is shown after dispatch even when the reply was a password error or an
            // occupied radiometer.
            com_.showConnectionText("STANDBY");
        }
    }
    const std::string reply = "<:" + std::to_string(received);
    com_.updateState([&](LinkState& s) { s.texts.reply = reply; });
    com_.display([&](LinkDisplay& d) { d.showReplyLength(reply); });
    return failure;
}

bool TEthernetClient::connectTo(int fd, uint32_t address, uint16_t port) {
    com_.updateState([](LinkState& s) { s.texts.connection = "Testing..."; });
    com_.display([](LinkDisplay& d) {
        d.showConnectionText("Testing...");
        d.setConnectingAnimation(true);
    });
    const sockaddr_in peer = socketAddress(address, port);
    int error = 0;
    bool connected = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        com_.showConnectionText("No Connection!");
        if (waitFor(fd, POLLOUT, com_.timings().connectWait) == Wait::Ready) {
            // Writable also means "failed": the socket's own error tells which.
            int soError = 0;
            socklen_t length = sizeof soError;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) error = socketErrorNumber(errno);
            else if (soError != 0) error = socketErrorNumber(soError);
            else connected = true;
        } else {
            // A timeout or a stop is reported as would-block.
            error = kSocketWouldBlock;
        }
    } else {
        error = socketErrorNumber(errno);
    }
    const std::string text = connected ? std::string() : connectErrorText(error);
    com_.updateState([&](LinkState& s) { s.texts.connection = text; });
    com_.display([&](LinkDisplay& d) {
        d.setConnectingAnimation(false);
        d.showConnectionText(text);
    });
    return connected;
}

long TEthernetClient::exchange(int fd, uint8_t code, size_t requestLength, DecodedReply& decoded) {
    // The catalogue entry's beforeSend runs first, then the send pause; when sleepFor returns
    // false, -1 comes back before anything goes out.
    if (const CommandSpec* entry = findCommand(code); entry && entry->beforeSend) entry->beforeSend(com_);
    if (!stop_.sleepFor(com_.timings().sendPause)) return -1;
    if (!sendAll(fd, requestLength)) return -1;
    // The receiver count is read once before reading, so the reply is decoded with the count of
    // the last identity, which is 0 before the first one.
    const DecodeContext context{com_.snapshot().model.receivers};
    size_t total = 0;
    size_t needed = 1; // decode again only once the bytes the layout asked for are there
    bool decodedOnce = false;
    // The loop ends at a full buffer, a wait that is not Ready, a failed recv or closed
    // connection, or a decode that is not Short.
    while (total < kLanBufferSize) {
        if (waitFor(fd, POLLIN, com_.timings().receiveTimeout) != Wait::Ready) break;
        const ssize_t n = ::recv(fd, receive_.get() + total, kLanBufferSize - total, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break; // failed, or the radiometer closed the connection
        total += static_cast<size_t>(n);
        if (total < needed) continue;
        decoded = decodeReply(code, {receive_.get(), total}, context);
        decodedOnce = true;
        if (decoded.fit != ReplyFit::Short) break;
        // A Short decode tells how many bytes are missing: with 10 bytes received and 6 missing,
        // needed becomes 16, and smaller chunks are only gathered until then.
        needed = total + decoded.missing;
    }
    // Otherwise decoded holds the last decode, which is still Short when the loop ended before the
    // missing bytes came.
    if (total == 0) return -1;
    if (!decodedOnce) decoded = decodeReply(code, {receive_.get(), total}, context);
    return static_cast<long>(total);
}

// The socket stays non-blocking, so that a stop also ends a send the radiometer does not take.
bool TEthernetClient::sendAll(int fd, size_t length) {
    size_t sent = 0;
    while (sent < length) {
        if (waitFor(fd, POLLOUT, com_.timings().sendTimeout) != Wait::Ready) return false;
        // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE; a partial send advances
        // sent, and the loop waits for writability again.
        const ssize_t n = ::send(fd, send_.data() + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::optional<ExchangeFailure> TEthernetClient::dispatch(uint8_t code, const DecodedReply& decoded) {
    // A Normal reply runs the catalogue handler, marks IDENTITY as identified, then runs the
    // observe hook, the reply message and the listeners, in that order. A Foreign reply falls out
    // of the switch and is returned as Refused.
    switch (decoded.kind) {
    case ReplyKind::Normal: {
        const CommandSpec* entry = findCommand(code);
        if (entry && entry->handle) entry->handle(com_, decoded.reply);
        if (code == IDENTITY) identified_ = true;
        parts_.hooks.observe(code, decoded.reply);
        if (entry && entry->replyMessage) {
            const std::string message = entry->replyMessage;
            com_.display([&](LinkDisplay& d) { d.showMessage(message); });
        }
        com_.notifyListeners(code, decoded.reply);
        return std::nullopt;
    }
    case ReplyKind::PasswordError: handlers::wrongPassword(com_); return ExchangeFailure::WrongPassword;
    case ReplyKind::Occupied:
        handlers::occupied(com_, std::get<OccupiedReply>(decoded.reply));
        return ExchangeFailure::Occupied;
    case ReplyKind::Foreign: break;
    }
    return ExchangeFailure::Refused;
}

// Takes the pending command off the queue as the retry command, refreshes the host address
// settings, pauses and arms the retry; serveOne reports the code it returns.
uint8_t TEthernetClient::afterBindFailure(int errorNumber, uint32_t hostAddress) {
    com_.showConnectionText(bindErrorText(errorNumber, hostAddress));
    parts_.flags.bound = false;
    parts_.flags.linkUp = false;
    identified_ = false;
    const uint8_t code = parts_.queue.takeForRetry();
    // The host-address message is shown once for a run of bind failures; a successful bind clears
    // hostIpMessageShown_ again.
    if (errorNumber == 10049 && !hostIpMessageShown_) {
        hostIpMessageShown_ = true;
        const std::string message =
            cformat("Host IP: %s|not available for Master connection!|No IP", dottedAddress(hostAddress).c_str());
        com_.display([&](LinkDisplay& d) { d.showMessage(message); });
    }
    com_.Refresh_Host_IP_Settings();
    stop_.sleepFor(com_.timings().hostIpPause);
    armRetry();
    return code;
}

void TEthernetClient::afterConnectionFailure() {
    parts_.flags.linkUp = false;
    // With stopRetry set, the host address is not refreshed, and armRetry clears the queue instead
    // of starting the timer.
    if (parts_.flags.stopRetry) {
        armRetry();
        return;
    }
    if (parts_.settings.automaticHostAddress()) {
        com_.Refresh_Host_IP_Settings();
        stop_.sleepFor(com_.timings().hostIpPause);
    }
    armRetry();
}

void TEthernetClient::reportFailure(uint8_t code, ExchangeFailure why) { parts_.hooks.observeFailure(code, why); }

void TEthernetClient::armRetry() {
    // exchange(false) tests and clears stopRetry in one step, so one stop request cancels one
    // retry and drops every pending code.
    if (parts_.flags.stopRetry.exchange(false)) {
        parts_.queue.clear();
        return;
    }
    com_.display([](LinkDisplay& d) {
        d.enableQuitRepetition();
        d.startRepeatTimer();
    });
}

} // namespace kalto
