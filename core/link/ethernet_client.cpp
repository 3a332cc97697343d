#include "link/ethernet_client.h"
#include <arpa/inet.h>
#include <fcntl.h>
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

class SocketCloser {
public:
    explicit SocketCloser(int fd) : fd_(fd) {}
    ~SocketCloser() { ::close(fd_); }
    SocketCloser(const SocketCloser&) = delete;
    SocketCloser& operator=(const SocketCloser&) = delete;
private:
    int fd_;
};

void setTimeout(int fd, int option, std::chrono::milliseconds t) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(t.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((t.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv);
}

void setBlocking(int fd, bool blocking) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK));
}

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = address; // the IPv4 word is the address in network order
    return sa;
}

} // namespace

TEthernetClient::TEthernetClient(EthernetCom& com, const std::atomic<bool>& stop, int wakeFd)
    : com_(com), stop_(stop), wakeFd_(wakeFd) {}

void TEthernetClient::run() {
    // The system keeps 15 characters of a thread name.
    const std::string name(kThreadName);
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
    send_.reserve(kLanBufferSize);
    receive_.reset(new uint8_t[kLanBufferSize]);
    while (!stop_) {
        if (!com_.commandEvent_.wait([&] { return stop_.load(); })) break;
        if (stop_) {
            com_.commandEvent_.set(); // the signal belongs to the client that follows
            break;
        }
        serveOne();
    }
}

TEthernetClient::Wait TEthernetClient::waitFor(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd fds[2] = {{fd, events, 0}, {wakeFd_, POLLIN, 0}};
    const int nfds = wakeFd_ >= 0 ? 2 : 1;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (stop_) return Wait::Stopped;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int r = ::poll(fds, nfds, static_cast<int>(std::max<long long>(0, left.count())));
        if (r < 0 && errno == EINTR) continue;
        if (stop_) return Wait::Stopped;
        if (r > 0 && fds[0].revents) return Wait::Ready;
        if (r <= 0) return Wait::TimedOut;
    }
}

bool TEthernetClient::pause(std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return !stop_;
    if (wakeFd_ < 0) {
        std::this_thread::sleep_for(duration);
        return !stop_;
    }
    pollfd fd{wakeFd_, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (!stop_) {
        // Rounded up: the pause is a floor of the exchange timing, never shortened.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (::poll(&fd, 1, static_cast<int>(left.count())) == 0) break;
    }
    return !stop_;
}

// Commands that need no channel model and that a blocked or unidentified client sends as they are.
static bool needsNoIdentity(uint8_t code) {
    return code == IDENTITY || code == PW_CHECK || code == GET_PW_STATUS || code == UNLOCK_CLIENT;
}

void TEthernetClient::serveOne() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // The command stays pending; the next queued command wakes the worker again.
        std::lock_guard lock(com_.queueMutex_);
        com_.workerIdle_ = true;
        com_.idleEvent_.set();
        return;
    }
    uint8_t code = 0;
    std::optional<ExchangeFailure> failure;
    {
        SocketCloser closer(fd);
        const auto [address, port] = com_.nextDestination();
        const uint32_t host = com_.hostAddressFor(address);
        if (!bindTo(fd, host)) {
            code = afterBindFailure(socketErrorNumber(errno), host);
            com_.lanTest_ = false;
            com_.notifyFailure(code, ExchangeFailure::NoConnection);
            com_.finishExchange();
            return;
        }
        com_.bound_ = true;
        hostIpMessageShown_ = false;
        if (!com_.takeCurrent(code)) {
            com_.finishExchange();
            return;
        }
        if (com_.clientBlocked_ && code != UNLOCK_CLIENT) {
            // While another client holds the radiometer only UNLOCK_CLIENT goes out.
            com_.countTaken();
            com_.notifyFailure(code, ExchangeFailure::Blocked);
            com_.finishExchange();
            return;
        }
        if (code == UNLOCK_CLIENT) com_.clientBlocked_ = false;
        // Data replies are read with the receiver count of the identity, so a radiometer
        // the worker has not identified since the link came up is asked first.
        if (!identified_ && !needsNoIdentity(code)) failure = identify(address, port, host);
        if (!failure) failure = converse(fd, code, address, port);
        com_.countTaken();
    }
    if (failure == ExchangeFailure::NoConnection) afterConnectionFailure();
    com_.lanTest_ = false;
    if (failure) com_.notifyFailure(code, *failure);
    com_.finishExchange();
    if (code == UNLOCK_CLIENT) {
        com_.display([](LinkDisplay& d) { d.closePasswordAndInterfaceWindows(); });
        com_.clientBlocked_ = false;
        std::function<void()> reconnect;
        {
            std::lock_guard lock(com_.settingsMutex_);
            reconnect = com_.reconnect_;
        }
        if (reconnect) reconnect();
    }
}

bool TEthernetClient::bindTo(int fd, uint32_t host) {
    setTimeout(fd, SO_RCVTIMEO, com_.timings().receiveTimeout);
    setTimeout(fd, SO_SNDTIMEO, com_.timings().sendTimeout);
    const sockaddr_in local = socketAddress(host, 0);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

std::optional<ExchangeFailure> TEthernetClient::identify(uint32_t address, uint16_t port, uint32_t host) {
    std::optional<ExchangeFailure> failure = ExchangeFailure::NoConnection;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0) {
        SocketCloser closer(fd);
        if (bindTo(fd, host)) failure = converse(fd, IDENTITY, address, port);
    }
    if (failure == ExchangeFailure::NoConnection) identified_ = false;
    if (failure) com_.notifyFailure(IDENTITY, *failure);
    return failure;
}

std::optional<ExchangeFailure> TEthernetClient::converse(int fd, uint8_t code, uint32_t address, uint16_t port) {
    if (!connectTo(fd, address, port)) {
        com_.connectedNow_ = false;
        identified_ = false;
        return ExchangeFailure::NoConnection;
    }
    com_.connectedNow_ = true;
    com_.linkUp_ = true;
    com_.showConnectionText(std::string(commandName(code)));
    const size_t length = com_.buildRequestFor(code, send_);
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
    setBlocking(fd, false);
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
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length);
            if (soError == 0) connected = true;
            else error = socketErrorNumber(soError);
        } else {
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
    if (connected) setBlocking(fd, true);
    return connected;
}

long TEthernetClient::exchange(int fd, uint8_t code, size_t requestLength, DecodedReply& decoded) {
    if (const CommandSpec* entry = findCommand(code); entry && entry->beforeSend) entry->beforeSend(com_);
    if (!pause(com_.timings().sendPause)) return -1;
    size_t sent = 0;
    while (sent < requestLength) {
        const ssize_t n = ::send(fd, send_.data() + sent, requestLength - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        sent += static_cast<size_t>(n);
    }
    const DecodeContext context{com_.snapshot().model.receivers};
    size_t total = 0;
    size_t needed = 1; // decode again only once the bytes the layout asked for are there
    bool decodedOnce = false;
    while (total < kLanBufferSize) {
        if (waitFor(fd, POLLIN, com_.timings().receiveTimeout) != Wait::Ready) break;
        const ssize_t n = ::recv(fd, receive_.get() + total, kLanBufferSize - total, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // failed, or the radiometer closed the connection
        total += static_cast<size_t>(n);
        if (total < needed) continue;
        decoded = decodeReply(code, {receive_.get(), total}, context);
        decodedOnce = true;
        if (decoded.fit != ReplyFit::Short) break;
        needed = total + decoded.missing;
    }
    if (total == 0) return -1;
    if (!decodedOnce) decoded = decodeReply(code, {receive_.get(), total}, context);
    return static_cast<long>(total);
}

std::optional<ExchangeFailure> TEthernetClient::dispatch(uint8_t code, const DecodedReply& decoded) {
    switch (decoded.kind) {
    case ReplyKind::Normal: {
        const CommandSpec* entry = findCommand(code);
        if (entry && entry->handle) entry->handle(com_, decoded.reply);
        if (code == IDENTITY) identified_ = true;
        com_.notifyObservers(code, decoded.reply);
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

uint8_t TEthernetClient::afterBindFailure(int errorNumber, uint32_t hostAddress) {
    com_.showConnectionText(bindErrorText(errorNumber, hostAddress));
    com_.bound_ = false;
    com_.linkUp_ = false;
    identified_ = false;
    const uint8_t code = com_.takeForRetry();
    if (errorNumber == 10049 && !hostIpMessageShown_) {
        hostIpMessageShown_ = true;
        const std::string message =
            cformat("Host IP: %s|not available for Master connection!|No IP", dottedAddress(hostAddress).c_str());
        com_.display([&](LinkDisplay& d) { d.showMessage(message); });
    }
    com_.Refresh_Host_IP_Settings();
    pause(com_.timings().hostIpPause);
    armRetry();
    return code;
}

void TEthernetClient::afterConnectionFailure() {
    com_.linkUp_ = false;
    if (com_.stopRetry_) {
        armRetry();
        return;
    }
    bool automaticHost;
    {
        std::lock_guard lock(com_.settingsMutex_);
        automaticHost = !com_.fixedHostAddress_;
    }
    if (automaticHost) {
        com_.Refresh_Host_IP_Settings();
        pause(com_.timings().hostIpPause);
    }
    armRetry();
}

void TEthernetClient::armRetry() {
    if (com_.stopRetry_.exchange(false)) {
        com_.emptyQueue();
        return;
    }
    com_.display([](LinkDisplay& d) {
        d.enableQuitRepetition();
        d.startRepeatTimer();
    });
}

} // namespace kalto
