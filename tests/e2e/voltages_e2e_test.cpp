// kalto-tool voltages, vlt and scl against a running kalto-sim.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "fileio/files.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/voltage_monitor.h"
#include "sim_process.h"

namespace {

using namespace kalto;
using kalto::sim::e2e::SimProcess;
namespace fs = std::filesystem;

// exitCode stays -1 unless finish fills it in. It holds the exit status after a normal exit, or
// 128 plus the signal number if a signal ended the child.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The tool as a child process; with `terminal` its standard error is a pseudo-terminal
// (it shows its progress there) and `interrupt` decides from what it shows so far when
// to send SIGINT.
class Tool {
public:
    // Creates a pipe for standard output and either a pipe or a pseudo-terminal for standard
    // error, then forks. The child points descriptors 1 and 2 at the write ends and runs
    // KALTO_TOOL_BINARY. If execv fails, the child exits with 127, so a missing binary shows up as
    // that exit code.
    explicit Tool(std::vector<std::string> args, bool terminal = false) {
        int out[2];
        if (::pipe(out) != 0) return;
        int errRead = -1, errWrite = -1;
        if (terminal) {
            // openpty returns the master first and the slave second. The child gets the slave as
            // its standard error, so the tool sees a terminal there, while the parent reads the
            // master.
            if (::openpty(&errRead, &errWrite, nullptr, nullptr, nullptr) != 0) return;
        } else {
            int err[2];
            if (::pipe(err) != 0) return;
            errRead = err[0], errWrite = err[1];
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(errWrite, 2);
            ::close(out[0]), ::close(out[1]), ::close(errRead), ::close(errWrite);
            // These strings are built in the child after the fork, and argv points into their
            // buffers. That is valid because they live until execv replaces the process image.
            std::string binary = KALTO_TOOL_BINARY;
            std::string workdir = ::testing::TempDir();
            std::string workdirFlag = "--workdir";
            // The tool always receives --workdir with gtest's temporary directory before the
            // caller's arguments. execv needs the trailing null pointer pushed below.
            std::vector<char*> argv{binary.data(), workdirFlag.data(), workdir.data()};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(errWrite);
        // The parent keeps only the read ends. Closing its copies of the write ends just above is
        // what lets read return 0 once the child exits; without it the loop would wait out the
        // poll timeout.
        out_ = out[0];
        err_ = errRead;
    }

    // Reads until both outputs end; `interrupt(stderr so far)` true sends SIGINT once.
    ToolRun finish(const std::function<bool(const std::string&)>& interrupt = {}) {
        ToolRun run;
        // Both outputs are drained together, so a child that fills one pipe while the test waits
        // on the other cannot stall.
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        int open = 2;
        bool interrupted = false;
        // Each poll waits at most 60 seconds. A timeout or poll error ends the loop even when an
        // output is still open.
        while (open > 0 && ::poll(fds, 2, 60000) > 0) {
            for (int i = 0; i < 2; ++i) {
                // POLLHUP and POLLERR are included so that a closed end is still read. The read
                // then returns 0 or an error, and the descriptor is dropped.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                char buffer[4096];
                const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(fds[i].fd);
                    fds[i].fd = -1;
                    --open;
                    continue;
                }
                (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
                // The callback sees all of standard error gathered so far, not just the new chunk.
                // Once it returns true, SIGINT is sent exactly once and the callback is not
                // consulted again.
                if (i == 1 && interrupt && !interrupted && interrupt(run.err)) {
                    ::kill(pid_, SIGINT);
                    interrupted = true;
                }
            }
        }
        // Only descriptors still open after a timeout are closed here; ended ones were already set
        // to -1.
        for (auto& f : fds)
            if (f.fd >= 0) ::close(f.fd);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A child ended by SIGINT without handling it would report 130 (128 + 2). A tool that
        // catches the signal and exits normally reports its own code.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

// Plain pipes and no interrupt: the tool runs to completion.
ToolRun runTool(std::vector<std::string> args) { return Tool(std::move(args)).finish(); }

// Splits on '\n' only, so a trailing newline adds no empty line and any '\r' stays in the line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Reads the whole file as raw bytes; an unopenable file yields an empty vector.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class VoltagesE2E : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the directory unique per test and per concurrent run,
        // and TearDown removes it.
        dir_ = fs::path(::testing::TempDir()) / ("kalto_voltages_" + std::to_string(::getpid()) + "_" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "drives");
        // Files expects the log directory with a trailing slash.
        files().setLogDirectory(dir_.string() + "/");
    }
    void TearDown() override { fs::remove_all(dir_); }

    SimProcess startSim() const {
        // Port 0 lets the simulator choose a free port, which port() reports; a result of 0 means
        // it did not start. The three frequencies here are the ones the recording's header must
        // carry.
        return SimProcess({"--port", "0", "--files", (dir_ / "drives").string(), "--frequencies", "22.235,23.035,31.4"});
    }
    static std::string target(const SimProcess& sim) { return "127.0.0.1:" + std::to_string(sim.port()); }

    fs::path dir_;
};

TEST_F(VoltagesE2E, ARecordingIsSavedListedAndReloadedValueForValue) {
    SimProcess sim = startSim();
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    const ToolRun recorded = runTool({"voltages", "--radiometer", target(sim), "--seconds", "10", "--integration", "2",
                                      "--rate", "10", "--out", (dir_ / "RUN1").string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out << recorded.err;
    // The tool appends .VLT to the --out name.
    const fs::path file = dir_ / "RUN1.VLT";
    EXPECT_NE(recorded.out.find("5 samples, 00|00|10, written to " + file.string()), std::string::npos) << recorded.out;

    VoltageMonitor monitor;
    VltHeader header;
    ASSERT_TRUE(loadVlt(files(), file.string(), monitor, header));
    EXPECT_TRUE(header.current);
    EXPECT_EQ(header.samples, 5);
    EXPECT_EQ(header.integrationPosition, 1);
    EXPECT_EQ(header.frequencies, (std::vector<float>{22.235f, 23.035f, 31.4f}));
    // Channels: six detector voltages of a few volts at most, receivers near their set
    // point, the environment and the pressure.
    for (int s = 0; s < 5; ++s) {
        // Sample times are the end of each integration: sample 0 at 2 s and sample 4 at 10 s.
        EXPECT_EQ(monitor.time(s), 2.0f * (s + 1));
        for (int c = 0; c < 6; ++c) EXPECT_GT(monitor.value(c, s), 0.1f);
        // In the listing's column order, index 6 is T1 and index 10 is P.
        EXPECT_NEAR(monitor.value(6, s), 303.15f, 1.0f);
        EXPECT_GT(monitor.value(10, s), 900.0f);
    }
    // Saved again from what was loaded, the file is the same byte for byte.
    EXPECT_EQ(vltImage(monitor, header.integrationPosition, header.frequencies), bytesOf(file));

    const ToolRun listed = runTool({"vlt", file.string()});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<std::string> lines = linesOf(listed.out);
    // Five header lines, one column-name line and one row per sample.
    ASSERT_EQ(lines.size(), 5u + 1u + 5u);
    EXPECT_EQ(lines[0], "Version: current (0x15957E5C)");
    EXPECT_EQ(lines[1], "Samples: 5");
    EXPECT_EQ(lines[2], "Integration time: position 1 ( 2 sec)");
    EXPECT_EQ(lines[3], "Receivers: 3");
    EXPECT_EQ(lines[4], "Frequencies: 22.235 23.035 31.400 GHz");
    EXPECT_EQ(lines[5], "seconds,V1h,V1v,V2h,V2v,V3h,V3v,T1,T2,T3,Tenv,P");
    for (int s = 0; s < 5; ++s) {
        std::istringstream row(lines[6 + static_cast<size_t>(s)]);
        std::vector<float> values;
        for (std::string cell; std::getline(row, cell, ',');) values.push_back(std::strtof(cell.c_str(), nullptr));
        ASSERT_EQ(values.size(), 12u);
        EXPECT_EQ(values[0], monitor.time(s));
        // The check is exact equality, so each printed cell must parse back to the same float that
        // loadVlt produced.
        for (int c = 0; c < 11; ++c) EXPECT_EQ(values[static_cast<size_t>(c) + 1], monitor.value(c, s)) << s << " " << c;
    }
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST_F(VoltagesE2E, AnInterruptedRecordingKeepsWhatWasRecorded) {
    SimProcess sim = startSim();
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    // The --out name already ends in .VLT, and the test loads that exact path. No --integration is
    // given, so the tool's default applies.
    Tool tool({"voltages", "--radiometer", target(sim), "--seconds", "100000", "--rate", "10", "--out",
               (dir_ / "LONG.VLT").string()},
              true);
    // The progress line is rewritten after every poll: "\r<samples> samples, <time>".
    const ToolRun run = tool.finish([](const std::string& progress) {
        // The text after the last '\r' is the newest progress line. atoi reads its leading sample
        // count and stops at the first non-digit, so the interrupt fires at 3 samples or more.
        const size_t last = progress.rfind('\r');
        return last != std::string::npos && std::atoi(progress.c_str() + last + 1) >= 3;
    });
    // Exit code 0 after SIGINT means the tool caught the signal and finished writing the file.
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    VoltageMonitor monitor;
    VltHeader header;
    ASSERT_TRUE(loadVlt(files(), (dir_ / "LONG.VLT").string(), monitor, header));
    EXPECT_GE(header.samples, 3);
    // Far fewer samples than the 100000 seconds asked for, showing that the recording stopped
    // early.
    EXPECT_LT(header.samples, 1000);
    // With the default integration, the last sample's time equals the sample count; for 4 samples
    // it is 4.0 seconds.
    EXPECT_EQ(monitor.time(header.samples - 1), static_cast<float>(header.samples));
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST_F(VoltagesE2E, TheSimulatorsSensorFilesAreReadByTheirKind) {
    SimProcess sim = startSim();
    ASSERT_NE(sim.port(), 0) << sim.stderrText();
    // The simulator creates its sensor calibration files under its drive tree.
    const fs::path config = dir_ / "drives" / "C" / "KALTO_R" / "CONFIG";
    const ToolRun environment = runTool({"scl", (config / "ENV.SCL").string()});
    ASSERT_EQ(environment.exitCode, 0) << environment.err;
    EXPECT_EQ(linesOf(environment.out),
              (std::vector<std::string>{"Kind: environment temperature and pressure sensors", "Environment: calibrated",
                                        "Pressure: calibrated", "Environment offset A:  0.000 V",
                                        "Environment gain G:  100.00", "Pressure offset A:  0.000 V",
                                        "Pressure gain G:  250.00"}));
    const ToolRun receiver = runTool({"scl", (config / "REC3.SCL").string()});
    ASSERT_EQ(receiver.exitCode, 0) << receiver.err;
    EXPECT_EQ(linesOf(receiver.out)[0], "Kind: receiver temperature sensor");
    // Three frequencies give three receivers, so REC3 is the last receiver file.
    EXPECT_FALSE(fs::exists(config / "REC4.SCL"));
    // A directory is rejected with exit code 1 and the message below on standard error.
    const ToolRun other = runTool({"scl", (dir_ / "drives" / "C" / "KALTO_R").string()});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("Specified File is not a Sensor Calibration File!"), std::string::npos);
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

} // namespace
