#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kalto::test {

// A radiometer PC stand-in on a free loopback port: accepts one connection per
// request, reads the request and answers with the segments the test's responder gives
// (each sent separately, with a pause between them), then closes. An empty answer
// closes without a reply.
class FakeRadiometer {
public:
    using Bytes = std::vector<uint8_t>;
    using Responder = std::function<std::vector<Bytes>(const Bytes& request)>;

    explicit FakeRadiometer(Responder responder);
    ~FakeRadiometer();
    FakeRadiometer(const FakeRadiometer&) = delete;
    FakeRadiometer& operator=(const FakeRadiometer&) = delete;

    uint16_t port() const { return port_; }
    std::vector<Bytes> requests() const;
    std::vector<uint8_t> requestCodes() const;
    int connections() const { return connections_; }
    void setSegmentPause(std::chrono::milliseconds pause) { segmentPause_ = pause; }

private:
    void serve();

    Responder responder_;
    int listenFd_ = -1;
    int wakeFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::chrono::milliseconds segmentPause_{30};
    mutable std::mutex mutex_;
    std::vector<Bytes> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens (bound and closed again).
uint16_t unusedLoopbackPort();

} // namespace kalto::test
