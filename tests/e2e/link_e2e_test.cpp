// kalto-tool status against a running kalto-sim: the host's decoders and the
// simulator's replies were written apart, so this is where they must agree.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <string>
#include <vector>
#include "link/command_codes.h"
#include "link/command_names.h"
#include "link/ethernet_com.h"
#include "sim_process.h"

namespace {

using kalto::sim::e2e::SimProcess;

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::map<std::string, std::string> lines; // "Label: text" of stdout
};

// Forks and execs kalto-tool with "--workdir" set to gtest's temp directory, followed by the
// caller's arguments. It collects stdout and stderr until both pipes close, reaps the child and
// splits stdout into labelled lines. If either pipe cannot be created, it returns the default run
// with exit code -1 and no output.
ToolRun runTool(std::vector<std::string> args) {
    int out[2], err[2];
    ToolRun run;
    if (::pipe(out) != 0 || ::pipe(err) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
        // The strings are built inside the child so their data() buffers stay alive up to execv.
        // execv takes non-const char*, hence data() on mutable strings. If execv returns, the
        // child exits with 127.
        std::string binary = KALTO_TOOL_BINARY;
        std::string workdir = ::testing::TempDir();
        std::vector<char*> argv{binary.data()};
        std::string workdirFlag = "--workdir";
        argv.push_back(workdirFlag.data());
        argv.push_back(workdir.data());
        for (auto& a : args) argv.push_back(a.data());
        // execv needs the argument vector to end with a null pointer.
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent has already closed both write ends, so each read end reports end of file once the
    // child exits. Both pipes are polled together so a child that fills stderr cannot stall while
    // only stdout is being read.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    // Stops once both streams are closed, or when poll fails or sees nothing for 60 s; any
    // descriptor still open is then closed below.
    while (open > 0 && ::poll(fds, 2, 60000) > 0) {
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so a hung-up pipe is read once more, giving 0 and marking it
            // closed. poll ignores entries whose fd is set to -1.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            // A read of 0 is end of file; an error is treated the same way, so the stream is
            // dropped either way.
            if (n <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A normal exit gives its status; death by a signal becomes 128 plus the signal number, e.g.
    // SIGTERM (15) gives 143.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Each stdout line splits at its first ": ", e.g. "Receivers: 6" gives lines["Receivers"] =
    // "6". A final line without a newline is still taken, because find returns npos and substr
    // keeps the rest.
    size_t start = 0;
    while (start < run.out.size()) {
        const size_t end = run.out.find('\n', start);
        const std::string line = run.out.substr(start, end - start);
        const size_t colon = line.find(": ");
        // Lines without ": " are skipped, and a repeated label keeps its last value.
        if (colon != std::string::npos) run.lines[line.substr(0, colon)] = line.substr(colon + 2);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return run;
}

// Port 0 lets the simulator choose a free port, which is read back through sim.port().
std::vector<std::string> simArgs(std::vector<std::string> extra) {
    std::vector<std::string> args{"--port", "0"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Points the status command at the simulator on loopback; extra flags follow the address.
ToolRun statusOf(SimProcess& sim, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"status", "--radiometer", "127.0.0.1:" + std::to_string(sim.port())};
    args.insert(args.end(), extra.begin(), extra.end());
    return runTool(args);
}

TEST(LinkE2E, StatusOfTheDefaultInstrument) {
    SimProcess sim(simArgs({"--start-time", "2026-03-04T05:06:07"}));
    // A port of 0 means the simulator never reported a listening port; its stderr explains why.
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    const ToolRun run = statusOf(sim);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string port = std::to_string(sim.port());
    EXPECT_EQ(run.lines.at("Caption"),
              "ORVEN-KALTO AutoDetect (Version 8.02), Radiometer: KALTO-SIM  <<127.0.0.1:" + port + ">>");
    EXPECT_EQ(run.lines.at("Receivers"), "6");
    EXPECT_EQ(run.lines.at("Frequency 1"), " 1.400");
    EXPECT_EQ(run.lines.at("Frequency 3"), " 10.65");
    EXPECT_EQ(run.lines.at("Frequency 6"), " 36.50");
    EXPECT_EQ(run.lines.count("Frequency 7"), 0u);
    EXPECT_EQ(run.lines.at("Polarisation"), "linear");
    // Only the text after the first ten characters is compared with the start date, so the check
    // does not depend on how long the simulator has been running.
    EXPECT_EQ(run.lines.at("Radiometer clock").substr(10), "04.03.2026");
    EXPECT_EQ(run.lines.at("GPS"), "GPS-Rec. active!");
    EXPECT_EQ(run.lines.at("Position"), "47\xC2\xB0" "03'00\" N, 08\xC2\xB0" "18'36\" E");
    EXPECT_EQ(run.lines.at("Positioner"), "responding");
    EXPECT_NE(run.lines.at("Elevation").find("\xC2\xB0"), std::string::npos);
    // Only the text from the seventh character on is compared, so the reading in front can vary
    // while the unit must be " K".
    EXPECT_EQ(run.lines.at("Receiver 6 temperature").substr(6), " K");
    EXPECT_EQ(run.lines.at("Receiver 1 stability").back(), 'K');
    // Checks only the last four characters, the unit, because the pressure value itself is not
    // fixed.
    EXPECT_EQ(run.lines.at("Pressure").substr(run.lines.at("Pressure").size() - 4), " hPa");
    EXPECT_EQ(run.lines.at("Disk space"), "20000 MB");
    EXPECT_EQ(run.lines.at("Mode"), "STANDBY");
    // Expects the simulator to report 0 when stopped with SIGTERM.
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(LinkE2E, EightCircularReceiversOfModelTwo) {
    // Changes model, receiver count, polarisation and name, and removes GPS and positioner. The
    // tool still exits 0 but warns on stderr.
    SimProcess sim(simArgs({"--receivers", "8", "--polarisation", "circular", "--model", "2", "--gps", "none",
                            "--no-positioner", "--name", "R1"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.lines.at("Caption"),
              "ORVEN-MISTRAL (Version 8.02), Radiometer: R1  <<127.0.0.1:" + std::to_string(sim.port()) + ">>");
    EXPECT_EQ(run.lines.at("Receivers"), "8");
    EXPECT_EQ(run.lines.at("Frequency 8"), " 150.0");
    EXPECT_EQ(run.lines.at("Polarisation"), "circular");
    EXPECT_EQ(run.lines.at("GPS"), "No GPS-Receiver!");
    EXPECT_EQ(run.lines.at("Positioner"), "no response");
    // Without a positioner, no angle is shown.
    EXPECT_EQ(run.lines.at("Elevation"), "---");
    EXPECT_EQ(run.lines.count("Receiver 8 temperature"), 1u);
    EXPECT_NE(run.err.find("Positioner not responding!"), std::string::npos);
}

TEST(LinkE2E, SegmentedRepliesAreReassembled) {
    // The simulator sends each reply in pieces; decoding must still see whole replies.
    SimProcess sim(simArgs({"--split-reply"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.lines.at("Receivers"), "6");
}

TEST(LinkE2E, RefusedConnectionsGiveTheRefusalText) {
    SimProcess sim(simArgs({"--refuse-connections"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    // Exit code 1, and stdout carries only the refusal text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "The attempt to connect was forcefully rejected!\n");
}

TEST(LinkE2E, ReplyWithoutBytesIsNoRadiometer) {
    SimProcess sim(simArgs({"--close-without-reply"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "NO RADIOMETER!\n");
}

TEST(LinkE2E, PasswordCheckRefusesAWrongPassword) {
    // Without a password the tool is refused. The lowercase form of the simulator's password is
    // then accepted, so in this exchange the check ignores letter case.
    SimProcess sim(simArgs({"--password", "SECRET1"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun refused = statusOf(sim);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Your user password is not correct!"), std::string::npos) << refused.err;
    const ToolRun accepted = statusOf(sim, {"--password", "secret1"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.out << accepted.err;
}

TEST(LinkE2E, OccupiedRadiometerNamesTheOtherClient) {
    SimProcess sim(simArgs({"--occupied-by", "10.0.0.5"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    EXPECT_EQ(run.exitCode, 1);
    // Operator messages reach the terminal as lines, without their "|" separators.
    EXPECT_NE(run.err.find("Connection to radiometer is already occupied by another client IP: 10.0.0.5\n"),
              std::string::npos)
        << run.err;
    // No "|" may remain anywhere on stderr.
    EXPECT_EQ(run.err.find('|'), std::string::npos) << run.err;
}

TEST(LinkE2E, LowDiskRaisesTheAlarm) {
    // 40 MB is under the 50 MB limit that the stderr alarm names.
    SimProcess sim(simArgs({"--disk-mb", "40"}));
    ASSERT_NE(sim.port(), 0);
    const ToolRun run = statusOf(sim);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.lines.at("Disk space"), "40 MB");
    EXPECT_NE(run.err.find("Remaining radiometer disk space below 50 MB!!\n"), std::string::npos) << run.err;
}

// Keeps the last connection text of each exchange.
class ConnectionTexts final : public kalto::LinkDisplay {
public:
    // Called from the link's thread while the test reads last(), hence the mutex. Each call
    // overwrites the previous text.
    void showConnectionText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        last_ = text;
    }
    std::string last() {
        std::lock_guard lock(mutex_);
        return last_;
    }

private:
    std::mutex mutex_;
    std::string last_;
};

// Polls every 5 ms for up to 20 s until the worker is idle and nothing is queued, and returns
// false on timeout. Both are checked because a command can have left the queue while its exchange
// is still running.
bool drained(const kalto::EthernetCom& com) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (com.workerIdle() && com.pendingCommands() == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Every reading command of the catalogue: the simulator's reply, written from the
// layouts on its own, is taken whole by the host's decoder.
TEST(LinkE2E, EveryReadingCommandDecodesTheSimulatorsReply) {
    using namespace kalto;
    SimProcess sim(simArgs({"--receivers", "8"}));
    ASSERT_NE(sim.port(), 0);
    ConnectionTexts texts;
    EthernetCom com;
    com.setDisplay(&texts);
    com.setRadiometerAddress(0x0100007F, sim.port());
    // Indices that the parameterised reading commands send with their requests.
    com.editArguments([](CommandArguments& a) {
        a.sensorNumber = 1;
        a.historyReceiver = 1;
        a.historyEntry = 0;
        a.driveIndex = 0;
    });
    com.Start_LAN_Client();
    const uint8_t codes[] = {IDENTITY,        GET_GROUP_INFO, GET_PW_STATUS,   GET_SERVER_IPS,   GET_RAD_HOMEDIR,
                             SEND_CURR_DIR_TREE, GET_EL_AZ,   LOAD_POSI_PARS,  GET_AZI_OFFSET,   ACQU_SENS_DAT,
                             LOAD_SENS_CAL,   GET_SENS_VOLTS, LOAD_CAL_CORRS,  LOAD_ND_CORRS,    READ_CAL_PARS,
                             GET_NDDS_STATUS, GET_CHAN_VOLTS, SEND_RECOV_STAT, SEND_MEAS_DATA,   GET_SKD_TIMING,
                             GET_REC_HIST_DAT, GET_CAL_HIST,  GET_ALL_CALS,    GET_AZEL_ADJ_DAT, SEND_ABSCAL_STAT};
    // Each command is queued alone and drained before the next, so texts.last() belongs to that
    // command's exchange. The connection text must be back at STANDBY.
    for (uint8_t code : codes) {
        SCOPED_TRACE(std::string(commandName(code)));
        ASSERT_TRUE(com.Queue_Command(code));
        ASSERT_TRUE(drained(com));
        EXPECT_EQ(texts.last(), "STANDBY");
    }
    // The snapshot keeps the eight receivers the simulator reports, and at least two status
    // replies were counted over the run.
    EXPECT_EQ(com.snapshot().model.receivers, 8);
    EXPECT_GE(com.snapshot().statusReplies, 2u);
}

} // namespace
