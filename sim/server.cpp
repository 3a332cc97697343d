/*
 * Serves the simulated radiometer over TCP, one request per connection. run owns the listening
 * socket. On each pass, every 100 ms or sooner, it advances the radiometer's clock, acts on the
 * link requests that connection threads left under mutex_ (shut down, go offline and come back,
 * move the listener), and accepts. Each accepted connection gets a thread that reads one framed
 * request, asks the fault plan how to misbehave, answers through the radiometer and closes.
 * stopping_ and wake_ cut short the waits of those threads when the server ends.
 */
#include "server.h"
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include "common/ipv4.h"
#include "protocol/request_framing.h"
#include "sim_clock.h"

namespace kalto::sim {

namespace {
// The whole request must arrive within this many seconds of reading starting, or the connection
// closes unanswered.
constexpr double kRequestTimeout = 10;     // seconds for a request to arrive whole
constexpr int kPollMilliseconds = 100;
// With this many live connection threads, a new connection is closed at once.
constexpr size_t kMaxConnections = 64;
constexpr double kSplitPause = 0.1;        // between the two segments of a split reply

sockaddr_in socketAddress(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address; // the word is already in network order: first octet lowest
    return a;
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns writing to a closed peer
// into an error return instead of SIGPIPE. Returns false on any failure or zero-byte send.
bool sendAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}
}

Server::Server(Radiometer& radiometer, FaultPlan& faults, ServerSettings settings)
    : radiometer_(radiometer), faults_(faults), settings_(settings) {}

// Follows the same stop sequence as the end of run: stopping_ wakes sleeping reply threads, then
// every connection thread is joined before the socket closes. Running it again after run does
// nothing, since the list is then empty and listener_ is -1.
Server::~Server() {
    stopping_ = true;
    wake_.notify_all();
    reapConnections(true);
    closeListener();
}

// Returns a bound socket, or -1 with error set. While the fault plan refuses connections the
// socket is bound but never listens, so the address stays taken while connection attempts are
// refused. SO_REUSEADDR lets a rebind to the same port succeed soon after the old socket closed.
int Server::bindListener(uint32_t address, uint16_t port, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in a = socketAddress(address, port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        (!faults_.refusesConnections() && ::listen(fd, 16) != 0)) {
        error = ipv4ToText(address) + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Server::open(std::string& error) {
    listener_ = bindListener(settings_.address, settings_.port, error);
    if (listener_ < 0) return false;
    sockaddr_in a{};
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    address_ = settings_.address;
    port_ = ntohs(a.sin_port);
    return true;
}

void Server::closeListener() {
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
}

void Server::announce() const {
    std::printf("listening %s:%u\n", ipv4ToText(address_).c_str(), port_);
    std::fflush(stdout);
}

void Server::run(int stopFd) {
    announce();
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {listener_, POLLIN, 0}};
        // While connections are refused the listener is left out of the poll and nothing is
        // accepted; a readable stopFd ends the loop.
        const bool accepting = listener_ >= 0 && !faults_.refusesConnections();
        ::poll(fds, accepting ? 2 : 1, kPollMilliseconds);
        if (fds[0].revents & POLLIN) break;
        const double now = realSeconds();
        radiometer_.tick(now);
        {
            std::lock_guard lock(mutex_);
            if (shutdownRequested_) break;
            // An offline radiometer PC has its listener closed. offlineUntil_ stays set until a
            // rebind succeeds, so a failed rebind is retried on each later pass.
            if (offlineUntil_ > 0 && listener_ >= 0) closeListener();
        }
        bool comingBack = false, move = false;
        {
            std::lock_guard lock(mutex_);
            if (offlineUntil_ > 0 && now >= offlineUntil_) comingBack = true;
            move = moveRequested_;
            moveRequested_ = false;
        }
        // Rebinds the address and port last served, not the radiometer's network settings, and
        // restarts the radiometer only if that works.
        if (comingBack) {
            std::string error;
            listener_ = bindListener(address_, port_, error);
            if (listener_ >= 0) {
                radiometer_.restart();
                std::lock_guard lock(mutex_);
                offlineUntil_ = 0;
                std::fprintf(stderr, "kalto-sim: radiometer PC is up again\n");
            }
        }
        if (move) moveListener();
        if (accepting && (fds[1].revents & POLLIN)) {
            sockaddr_in peer{};
            socklen_t length = sizeof peer;
            const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Finished threads are joined first, so the cap counts only live connections.
                reapConnections(false);
                if (connections_.size() >= kMaxConnections) {
                    ::close(fd);
                } else {
                    // done is shared with the thread, which sets it after serve returns, so
                    // reapConnections can join without blocking.
                    auto done = std::make_shared<std::atomic<bool>>(false);
                    const uint32_t client = peer.sin_addr.s_addr;
                    connections_.push_back({std::thread([this, fd, client, done] {
                                                serve(fd, client);
                                                *done = true;
                                            }),
                                            done});
                }
            }
        }
    }
    stopping_ = true;
    wake_.notify_all();
    reapConnections(true);
    closeListener();
}

void Server::reapConnections(bool all) {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (all || *it->done) {
            it->thread.join();
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

// Gathers bytes until frameRequest reports a complete or malformed request. An incomplete one
// keeps reading until the deadline, stopping_, or the peer closing. Poll timeouts and errors go
// round again, so stopping_ and the deadline are rechecked every 100 ms.
bool Server::readRequest(int fd, FramedRequest& framed) {
    std::vector<uint8_t> bytes;
    const double deadline = realSeconds() + kRequestTimeout;
    uint8_t buffer[65536];
    while (!stopping_ && realSeconds() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kPollMilliseconds) <= 0) continue;
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false; // the client went away before the request was whole
        bytes.insert(bytes.end(), buffer, buffer + got);
        // Read on while more is already waiting; look at the request only when it pauses.
        pollfd more{fd, POLLIN, 0};
        // Beyond kMaxRequestSize the bytes are parsed at once instead of waiting for a pause.
        if (::poll(&more, 1, 0) > 0 && bytes.size() <= kMaxRequestSize) continue;
        framed = frameRequest(bytes);
        if (framed.status == ParseStatus::Complete) return true;
        if (framed.status == ParseStatus::Malformed) {
            std::fprintf(stderr, "kalto-sim: request refused, no reply: %s\n", framed.problem.c_str());
            return false;
        }
    }
    return false;
}

bool Server::waitUnlessStopping(double seconds) {
    std::unique_lock lock(mutex_);
    // Sleeps up to the given seconds and returns false once stopping_ is set. The predicate is
    // checked before waiting too, so a stop that came earlier returns at once.
    return !wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

void Server::sendReply(int fd, std::vector<uint8_t> reply, const FaultDecision& faults) {
    // A delay cut short by stopping sends nothing.
    if (faults.delaySeconds > 0 && !waitUnlessStopping(faults.delaySeconds)) return;
    if (faults.wrongFirstByte) reply[0] = 0x00; // no command has code 0
    // Sends the first half, pauses 0.1 s, then sends the rest, so a 9-byte reply goes as 4 then 5
    // bytes. TCP_NODELAY keeps Nagle's algorithm from holding either half back.
    if (faults.splitReply && reply.size() >= 2) {
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        const size_t first = reply.size() / 2;
        if (!sendAll(fd, reply.data(), first) || !waitUnlessStopping(kSplitPause)) return;
        sendAll(fd, reply.data() + first, reply.size() - first);
        return;
    }
    sendAll(fd, reply.data(), reply.size()); // one send call for the whole reply
}

// The reboot fault and the close-without-reply fault both leave the request unanswered.
// shutdown(SHUT_WR) before close gives the client an orderly end of stream after any reply.
void Server::serve(int fd, uint32_t client) {
    FramedRequest framed;
    if (readRequest(fd, framed)) {
        const FaultDecision faults = faults_.take(framed.request.code);
        if (faults.reboot) {
            // A power glitch: the radiometer PC goes down with the request unanswered.
            applyLinkRequests(radiometer_.withWorld([](World& w) {
                w.shutDown(w.settings().offlineSeconds);
                return std::exchange(w.link, LinkRequests{});
            }));
        } else if (!faults.closeWithoutReply) {
            // client and receivedAt come from the accepted peer address and the time the request
            // became whole.
            framed.request.client = client;
            framed.request.receivedAt = realSeconds();
            Answer answer = radiometer_.handle(framed.request);
            if (settings_.verbose)
                std::fprintf(stderr, "kalto-sim: %s from %s: %zu byte reply\n", findCommand(framed.request.code)->name,
                             ipv4ToText(client).c_str(), answer.reply.size());
            sendReply(fd, std::move(answer.reply), faults);
            // Link requests take effect only after the reply has been sent; run acts on them on
            // its next pass.
            applyLinkRequests(answer.link);
        }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

// Called from connection threads, it only records under mutex_ and leaves the socket work to run.
// A second offline request restarts the wait from now.
void Server::applyLinkRequests(const LinkRequests& link) {
    std::lock_guard lock(mutex_);
    if (link.shutdown) {
        std::fprintf(stderr, "kalto-sim: radiometer PC shut down by its host\n");
        shutdownRequested_ = true;
    }
    if (link.offlineSeconds > 0) {
        std::fprintf(stderr, "kalto-sim: radiometer PC restarts, offline for %.0f s\n", link.offlineSeconds);
        offlineUntil_ = realSeconds() + link.offlineSeconds;
    }
    if (link.moveListener) moveRequested_ = true;
}

// Binds the new address before closing the old listener, so a failed move leaves the server where
// it was.
void Server::moveListener() {
    const NetworkSettings n = radiometer_.network();
    if (n.address == address_ && n.port == port_) return;
    std::string error;
    const int fd = bindListener(n.address, n.port, error);
    if (fd < 0) {
        std::fprintf(stderr, "kalto-sim: cannot move to the new network settings (%s); staying at %s:%u\n",
                     error.c_str(), ipv4ToText(address_).c_str(), port_);
        return;
    }
    closeListener();
    listener_ = fd;
    address_ = n.address;
    port_ = n.port;
    announce();
}

} // namespace kalto::sim
