#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kalto::sim::e2e {

// The simulated clock of a test that names no start time: no test depends on the time
// of day this computer's clock shows.
constexpr const char* kPinnedStartTime = "2024-05-06T10:00:00";

// A kalto-sim process started for one test on a free loopback port, its clock pinned
// (kPinnedStartTime unless the arguments give --start-time).
class SimProcess {
public:
    explicit SimProcess(std::vector<std::string> args, bool waitForListening = true);
    ~SimProcess();

    uint16_t port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }
    // Sends a signal and waits (at most `seconds`) for the exit; the exit code, or nullopt.
    std::optional<int> stop(int signal, double seconds = 10);
    // Waits for the process to end by itself.
    std::optional<int> wait(double seconds);
    std::string stderrText() { return drain(err_); }
    std::string stdoutText() { return drain(out_); }

private:
    static std::string drain(int fd);
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    uint16_t port_ = 0;
    std::string firstLine_;
};

struct Exchange {
    bool connected = false;
    std::vector<uint8_t> reply;
    bool timedOut = false;
};

// One command on its own connection: send the request, read until the server closes.
Exchange exchange(uint16_t port, const std::vector<uint8_t>& request, double timeoutSeconds = 5);
std::vector<uint8_t> request(uint8_t code, int32_t checksum = 0, const std::vector<uint8_t>& payload = {});

} // namespace kalto::sim::e2e
