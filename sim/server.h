#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "fault_plan.h"
#include "radiometer.h"

namespace kalto::sim {

struct ServerSettings {
    uint32_t address = 0x0100007F; // IPv4 word of 127.0.0.1
    uint16_t port = 7777;          // 0: any free port
    bool verbose = false;          // one line per request on standard error
};

// The radiometer PC's TCP server: one connection per command, the request read until its
// layout is complete, exactly one reply in one send (unless a fault says otherwise), then
// the connection is closed. Restarts of the radiometer PC close the port for a while; new
// network settings move it.
class Server {
public:
    Server(Radiometer& radiometer, FaultPlan& faults, ServerSettings settings);
    ~Server();

    bool open(std::string& error);
    uint16_t port() const { return port_; }
    uint32_t address() const { return address_; }
    // Serves until `stopFd` becomes readable or the radiometer PC is shut down.
    void run(int stopFd);

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    int bindListener(uint32_t address, uint16_t port, std::string& error);
    void closeListener();
    void serve(int fd, uint32_t client);
    bool readRequest(int fd, struct FramedRequest& out);
    void sendReply(int fd, std::vector<uint8_t> reply, const FaultDecision& faults);
    bool waitUnlessStopping(double seconds);
    void applyLinkRequests(const LinkRequests& link);
    void moveListener();
    void reapConnections(bool all);
    void announce() const;

    Radiometer& radiometer_;
    FaultPlan& faults_;
    ServerSettings settings_;
    int listener_ = -1;
    uint32_t address_ = 0;
    uint16_t port_ = 0;
    std::list<Connection> connections_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_; // guards the requests below and the wait of delayed replies
    std::condition_variable wake_;
    double offlineUntil_ = 0;
    bool moveRequested_ = false;
    bool shutdownRequested_ = false;
};

} // namespace kalto::sim
