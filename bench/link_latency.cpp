// Time from queuing a status request to its display step, against kalto-sim on
// loopback with 8 receivers. The exchange itself waits 50 ms between connect and send,
// so that is the floor; the poll of normal operation asks twice a second.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace {

using Clock = std::chrono::steady_clock;

// kalto-sim on a free loopback port for the whole run.
class Simulator {
public:
    Simulator() {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(KALTO_SIM_BINARY, KALTO_SIM_BINARY, "--port", "0", "--receivers", "8", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        std::string line;
        char c;
        pollfd p{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0 && ::read(out[0], &c, 1) == 1)
            line.push_back(c);
        ::close(out[0]);
        const auto colon = line.rfind(':');
        if (line.rfind("listening ", 0) != 0 || colon == std::string::npos)
            throw std::runtime_error("kalto-sim did not start");
        port_ = static_cast<uint16_t>(std::stoi(line.substr(colon + 1)));
    }
    ~Simulator() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// Notes the moment each status display step runs.
class DisplayClock final : public kalto::LinkDisplay {
public:
    void showStatus(const kalto::LinkState&) override {
        std::lock_guard lock(mutex_);
        shown_ = Clock::now();
        ++count_;
        cv_.notify_all();
    }
    uint64_t count() {
        std::lock_guard lock(mutex_);
        return count_;
    }
    bool waitBeyond(uint64_t previous, Clock::time_point& when) {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::seconds(15), [&] { return count_ > previous; })) return false;
        when = shown_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    Clock::time_point shown_;
    uint64_t count_ = 0;
};

struct Link {
    Simulator sim;
    DisplayClock display;
    kalto::EthernetCom com;
    Link() {
        com.setDisplay(&display);
        com.setRadiometerAddress(0x0100007F, sim.port());
        com.Start_LAN_Client();
        if (!com.Run_Command_When_Idle(kalto::IDENTITY) || com.snapshot().model.receivers != 8)
            throw std::runtime_error("no identity with 8 receivers from kalto-sim");
    }
};

Link& link() {
    static Link instance;
    return instance;
}

void measure(benchmark::State& state, std::chrono::milliseconds pacing) {
    Link& l = link();
    double worst = 0.0, best = 1e9, sum = 0.0;
    int n = 0;
    auto nextStart = Clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(nextStart);
        // The previous request counts as pending until its exchange has ended; a code
        // pending already would not be queued again.
        while (!l.com.workerIdle() || l.com.pendingCommands() != 0) std::this_thread::yield();
        const uint64_t before = l.display.count();
        const auto queued = Clock::now();
        nextStart = queued + pacing;
        l.com.Queue_Command(kalto::GET_GROUP_INFO);
        Clock::time_point shown;
        if (!l.display.waitBeyond(before, shown)) {
            state.SkipWithError("no status display within 15 s");
            break;
        }
        const double seconds = std::chrono::duration<double>(shown - queued).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        best = std::min(best, seconds);
        sum += seconds;
        ++n;
    }
    if (n > 0) {
        state.counters["mean_ms"] = 1000.0 * sum / n;
        state.counters["min_ms"] = 1000.0 * best;
        state.counters["max_ms"] = 1000.0 * worst;
        state.counters["over_floor_ms"] = 1000.0 * sum / n - 50.0;
    }
}

// Normal operation: one poll every 500 ms.
void BM_StatusPollAtTwoPerSecond(benchmark::State& state) { measure(state, std::chrono::milliseconds(500)); }
BENCHMARK(BM_StatusPollAtTwoPerSecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// Polls back to back: what the link does when the radiometer answers as fast as it can.
void BM_StatusPollBackToBack(benchmark::State& state) { measure(state, std::chrono::milliseconds(0)); }
BENCHMARK(BM_StatusPollBackToBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
