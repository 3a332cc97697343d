// kalto-tool status --serial against kalto-sim --serial-pty: the two-line cable end to
// end over a pseudo-terminal, no physical port needed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>
#include "run_e2e_support.h"
#include "sim_process.h"

namespace {

using kalto::run::e2e::ToolProcess;
using kalto::run::e2e::WorkDir;
using kalto::sim::e2e::SimProcess;

// The outcome of one kalto-tool run: the exit code, or -1 if it did not end within 120 s, the
// output lines, the error text, and the parsed items.
struct SerialRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    // Keys are the text before the first ": " of a line; a later line with the same label
    // overwrites an earlier one.
    std::map<std::string, std::string> items; // "Label: text"
    std::string errors;
};

// A simulator with its serial side on a pseudo-terminal; the path is its first line.
struct SerialSim {
    explicit SerialSim(std::vector<std::string> extra) : sim(arguments(std::move(extra))) {
        const std::string& first = sim.firstLine();
        // The simulator's first output line is "serial <path>". If it is not, path stays empty,
        // which each test asserts against. Without a newline, the substring takes the rest of the
        // line.
        if (first.rfind("serial ", 0) == 0) path = first.substr(7, first.find('\n') - 7);
    }
    static std::vector<std::string> arguments(std::vector<std::string> extra) {
        // A fixed start time makes the clock item's "05:06" prefix predictable.
        std::vector<std::string> args{"--port", "0", "--serial-pty", "--verbose", "--start-time", "2026-03-04T05:06:07"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // The LAN port from the "listening" line that follows.
    uint16_t lanPort() {
        // Output is gathered for up to 500 rounds, sleeping 10 ms while the listening line has no
        // newline yet. The port is parsed after the first colon following "listening ", where stoi
        // stops at the first non-digit. Returns 0 if the line never appears.
        for (int i = 0; i < 500 && lanOutput.find("listening ") == std::string::npos; ++i) {
            lanOutput += sim.stdoutText();
            if (lanOutput.find('\n', lanOutput.find("listening ")) == std::string::npos) ::usleep(10'000);
        }
        const size_t at = lanOutput.find("listening ");
        if (at == std::string::npos) return 0;
        const size_t colon = lanOutput.find(':', at);
        return static_cast<uint16_t>(std::stoi(lanOutput.substr(colon + 1)));
    }
    SimProcess sim;
    std::string path;
    std::string lanOutput;
};

SerialRun statusRun(std::vector<std::string> args) {
    // Each run gets a fresh work directory with its own config, so runs share no files.
    WorkDir dir;
    kalto::run::e2e::writeConfig(dir.path(), false);
    ToolProcess tool(dir.path(), args);
    SerialRun run;
    run.exitCode = tool.finish(120).value_or(-1);
    run.lines = tool.lines();
    run.errors = tool.errors();
    for (const auto& line : run.lines) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) run.items[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return run;
}

// By default the two-line cable is requested.
SerialRun serialStatus(const std::string& device, std::vector<std::string> extra = {"--cable", "2"}) {
    std::vector<std::string> args{"status", "--serial", device};
    args.insert(args.end(), extra.begin(), extra.end());
    return statusRun(args);
}

SerialRun lanStatus(uint16_t port) { return statusRun({"status", "--radiometer", "127.0.0.1:" + std::to_string(port)}); }

TEST(SerialE2E, TwoLineStatusShowsTheInstrumentAsOverTheLan) {
    SerialSim s({"--receivers", "4", "--polarisation", "circular", "--disk-mb", "12345"});
    ASSERT_FALSE(s.path.empty()) << s.sim.firstLine() << s.sim.stderrText();
    const SerialRun run = serialStatus(s.path);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.items.at("Cable"), "2 Lines");
    EXPECT_NE(run.items.at("Caption").find("Radiometer: KALTO-SIM"), std::string::npos);
    EXPECT_EQ(run.items.at("Receivers"), "4");
    EXPECT_EQ(run.items.count("Frequency 4"), 1u);
    EXPECT_EQ(run.items.count("Frequency 5"), 0u);
    EXPECT_EQ(run.items.at("Polarisation"), "circular");
    // The simulator starts at 05:06:07, so the clock read shortly after still shows 05:06.
    EXPECT_EQ(run.items.at("Radiometer clock").substr(0, 5), "05:06");
    EXPECT_EQ(run.items.at("Position"), "47\xC2\xB0" "03'00\" N, 08\xC2\xB0" "18'36\" E");
    EXPECT_EQ(run.items.at("Positioner"), "responding");
    EXPECT_EQ(run.items.count("Receiver 4 temperature"), 1u);
    EXPECT_EQ(run.items.count("Receiver 1 stability"), 0u);
    EXPECT_EQ(run.items.count("Rain"), 0u);
    EXPECT_EQ(run.items.at("Disk space"), "12345 MB");
    EXPECT_EQ(run.items.at("Mode"), "STANDBY");
    const std::string log = s.sim.stderrText();
    // The verbose log lists the serial commands served. G6 must be absent here, while the no-fix
    // test below requires it.
    EXPECT_NE(log.find("serial MC5"), std::string::npos) << log;
    EXPECT_NE(log.find("serial V3"), std::string::npos) << log;
    EXPECT_EQ(log.find("serial G6"), std::string::npos) << log;

    // The same instrument over the LAN: every item both fill agrees (the clock has moved on).
    const uint16_t port = s.lanPort();
    ASSERT_NE(port, 0);
    const SerialRun lan = lanStatus(port);
    ASSERT_EQ(lan.exitCode, 0) << lan.errors;
    // Cable and caption depend on the link, the clock has moved on, and temperature items are left
    // out. Each other serial item must appear once over the LAN with the same text.
    for (const auto& [label, text] : run.items) {
        if (label == "Cable" || label == "Caption" || label == "Radiometer clock" || label.find("temperature") != std::string::npos)
            continue;
        ASSERT_EQ(lan.items.count(label), 1u) << label;
        EXPECT_EQ(lan.items.at(label), text) << label;
    }
    // The LAN caption must begin with the whole serial caption.
    EXPECT_EQ(lan.items.at("Caption").rfind(run.items.at("Caption"), 0), 0u) << lan.items.at("Caption");
}

TEST(SerialE2E, WithoutAGpsFixTheSitePositionIsSent) {
    SerialSim s({"--gps", "nofix"});
    ASSERT_FALSE(s.path.empty());
    const SerialRun run = serialStatus(s.path);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.items.count("Position"), 0u);
    EXPECT_NE(s.sim.stderrText().find("serial G6"), std::string::npos);
}

TEST(SerialE2E, WrongCheckBytesAreRepeatedFiveTimesAtMost) {
    {
        // Five bad check bytes still end in a status; six make the run fail with the no-response
        // message.
        SerialSim s({"--serial-bad-checks", "5"});
        ASSERT_FALSE(s.path.empty());
        EXPECT_EQ(serialStatus(s.path).exitCode, 0);
    }
    SerialSim s({"--serial-bad-checks", "6"});
    ASSERT_FALSE(s.path.empty());
    const SerialRun run = serialStatus(s.path);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "Radiometer does not respond! Connection not established.");
}

TEST(SerialE2E, SilenceInAFrameFailsTheConnection) {
    SerialSim s({"--serial-silence-after", "5"});
    ASSERT_FALSE(s.path.empty());
    const SerialRun run = serialStatus(s.path);
    EXPECT_EQ(run.exitCode, 1);
}

// A simulator serving the six-line cable on its virtual null-modem socket.
struct SixLineSim {
    // The socket name is unique per test process and per instance through the pid and `count`.
    // `socket` is declared before `sim`, so it is initialised first and can be passed to
    // arguments().
    explicit SixLineSim(std::vector<std::string> extra)
        : socket(::testing::TempDir() + "kalto-null-modem-" + std::to_string(::getpid()) + "-" +
                 std::to_string(++count) + ".sock"),
          sim(arguments(socket, std::move(extra))) {}
    static std::vector<std::string> arguments(const std::string& socket, std::vector<std::string> extra) {
        std::vector<std::string> args{"--port", "0", "--serial-null-modem", socket, "--verbose",
                                      "--start-time", "2026-03-04T05:06:07"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // The "sim:" prefix names the virtual null-modem socket as the serial device.
    std::string device() const { return "sim:" + socket; }
    static inline int count = 0;
    std::string socket;
    SimProcess sim;
};

TEST(SerialE2E, SixLineStatusOverTheVirtualNullModem) {
    SixLineSim s({"--receivers", "3"});
    ASSERT_NE(s.sim.port(), 0) << s.sim.stderrText();
    const SerialRun run = serialStatus(s.device(), {"--baud", "57600"});
    ASSERT_EQ(run.exitCode, 0) << run.errors << (run.lines.empty() ? "" : run.lines.back()) << s.sim.stderrText();
    EXPECT_EQ(run.items.at("Cable"), "6 Lines");
    EXPECT_EQ(run.items.at("Receivers"), "3");
    EXPECT_EQ(run.items.at("Mode"), "STANDBY");
    EXPECT_NE(s.sim.stderrText().find("serial baud rate 57600"), std::string::npos);
}

TEST(SerialE2E, SixLineRejectsDamagedFramesAndTakesTheirRepeats) {
    // With either fault injected three times, the status still arrives over the six-line cable.
    for (const char* fault : {"--serial-bad-checks", "--serial-break-after"}) {
        SixLineSim s({fault, "3"});
        ASSERT_NE(s.sim.port(), 0);
        const SerialRun run = serialStatus(s.device(), {"--cable", "6"});
        EXPECT_EQ(run.exitCode, 0) << fault << run.errors;
        EXPECT_EQ(run.items.at("Cable"), "6 Lines") << fault;
    }
}

TEST(SerialE2E, SixLineWithoutRadiometerFailsTheBaudProgramming) {
    // The socket of a simulator that has ended: nothing answers the handshake.
    std::string device;
    {
        // The simulator ends at the close of this scope, so its socket has nothing behind it, and
        // the empty extra leaves out any cable option.
        SixLineSim s({});
        device = s.device();
    }
    const SerialRun run = serialStatus(device, {});
    EXPECT_EQ(run.exitCode, 1);
}

TEST(SerialE2E, ADeviceThatIsNotThereIsNotAvailable) {
    // A device path that does not exist must end with exit code 1 and the quoted final line.
    const SerialRun run = serialStatus("/dev/kalto-no-such-port");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.back(), "'/dev/kalto-no-such-port' is not available on this host!");
}

} // namespace
