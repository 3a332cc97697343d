/*
 * Runs the kalto-sim binary as a separate process and checks it from outside: its command line,
 * listening and signals, connection faults, the password check, clock speed, a batch measurement,
 * reboot and shutdown. Each test starts a SimProcess, talks to it through exchange() with requests
 * built by request(), and decodes replies with the small readers here. Payloads are built and
 * replies read byte by byte at fixed offsets, with numbers in the host's byte order, so the
 * helpers must follow the protocol's field order exactly.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include "sim_process.h"

using namespace kalto::sim::e2e;

namespace {
// Command codes as the protocol fixes them; the process is tested as a black box.
constexpr uint8_t kGetGroupInfo = 1, kPwCheck = 20, kRebootRadPc = 28, kShutdownRadarPc = 29, kIdentity = 30;
constexpr uint8_t kTransferMbf = 113, kSendMeasData = 115;

// Appends the four bytes of v as they lie in memory, that is in host byte order, the same order
// the replies are read back with memcpy.
void put32(std::vector<uint8_t>& b, int32_t v) {
    uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    b.insert(b.end(), bytes, bytes + 4);
}

// Writes the float's bit pattern through put32, so a float field takes exactly four bytes like an
// integer.
void putFloat(std::vector<uint8_t>& b, float v) {
    int32_t bits;
    std::memcpy(&bits, &v, 4);
    put32(b, bits);
}

void putText(std::vector<uint8_t>& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    // Text fields end in a NUL byte; readData skips texts the same way, up to and past the zero.
    b.push_back(0);
}

// One definition: BRT and HKD every second, limited to `seconds`, constant angles at the
// zenith, no sky tipping, no pointing model.
std::vector<uint8_t> oneMinuteBatch(int32_t seconds) {
    std::vector<uint8_t> b;
    put32(b, 1);
    put32(b, 1);
    putText(b, "MINUTE.MDF");
    put32(b, 3), put32(b, 3);
    putText(b, "MINUTE");
    put32(b, 1), put32(b, 1);               // integration times in seconds
    put32(b, 0), put32(b, 1);               // start at once, smoothing
    put32(b, 0), put32(b, 0), put32(b, seconds); // limited by duration
    put32(b, 0), put32(b, 0);               // no backup, constant angles
    putFloat(b, 90), putFloat(b, 0);
    put32(b, 0);                            // no sky tipping
    put32(b, 0), put32(b, 0), put32(b, 0), put32(b, 300);
    putFloat(b, 30);
    for (int i = 0; i < 6; ++i) put32(b, 0); // fields 33 to 38
    put32(b, 0);                            // pointing model off
    return b;
}

struct DataReply {
    uint8_t mode = 0;
    bool notice = false, brt = false;
};

// A measurement-data reply of a one-receiver radiometer without GPS fix and positioner.
DataReply readData(const std::vector<uint8_t>& r) {
    DataReply d;
    d.mode = r.at(5);
    // Offset of the notice flag: the fixed fields ahead of it add up to 45 bytes, while the mode
    // byte read above sits at offset 5, after the echoed code and one four-byte field.
    size_t at = 1 + 4 + 1 + 4 + 4 + 4 + 4 + 1 + 1 + 9 + 4 + 4 + 4;
    d.notice = r.at(at++) != 0;
    // A notice holds 24 bytes, a count of texts, that many NUL-ended texts, four more bytes and
    // one last text; all of it is skipped and only its presence is kept.
    if (d.notice) {
        at += 6 * 4;
        int32_t names;
        std::memcpy(&names, r.data() + at, 4);
        at += 4;
        for (int i = 0; i < names; ++i)
            while (r.at(at++) != 0) {}
        at += 4;
        while (r.at(at++) != 0) {}
    }
    d.brt = r.at(at++) != 0;
    // Each later block sits behind a one-byte flag and is skipped only when the flag is set; at()
    // throws if the reply is shorter than this layout.
    if (d.brt) at += 4 + 4 * 4;
    if (r.at(at++) != 0) at += 4 + 200 * 2 + 8;
    if (r.at(at++) != 0) at += 4 + 4 * 6;
    at += 2;
    // Landing exactly on the reply's end checks the whole layout, so a changed reply shows up here
    // rather than as wrong counts of samples or notices.
    EXPECT_EQ(at, r.size());
    return d;
}

int32_t radiometerTime(const std::vector<uint8_t>& statusReply) {
    int32_t t = 0;
    // The time is the four bytes right after the echoed command code.
    std::memcpy(&t, statusReply.data() + 1, 4);
    return t;
}

std::string runForText(const std::vector<std::string>& args, int& exitCode) {
    SimProcess p(args, false);
    // -1 stands for a process still running after 10 seconds; the caller gets its standard error
    // either way.
    exitCode = p.wait(10).value_or(-1);
    return p.stderrText();
}
}

TEST(SimProcess, HelpDocumentsEveryKindOfOption) {
    SimProcess p({"--help"}, false);
    EXPECT_EQ(p.wait(10), 0);
    const std::string help = p.stdoutText();
    for (const char* option : {"--address", "--port", "--model", "--frequencies", "--receivers", "--polarisation",
                               "--gps", "--no-positioner", "--no-main-controller", "--software-version", "--name",
                               "--speed", "--start-time", "--password", "--occupied-by", "--refuse-connections",
                               "--delay-reply", "--close-without-reply", "--wrong-first-byte", "--split-reply"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_NE(help.find("listening ADDR:PORT"), std::string::npos);
}

TEST(SimProcess, UnknownOptionOrBadValueIsRefusedWithExitCodeTwo) {
    int code = 0;
    EXPECT_NE(runForText({"--no-such-option"}, code).find("unknown option"), std::string::npos);
    EXPECT_EQ(code, 2);
    EXPECT_NE(runForText({"--frequencies", "1.4,x"}, code).find("--frequencies"), std::string::npos);
    EXPECT_EQ(code, 2);
    runForText({"--receivers", "9"}, code);
    EXPECT_EQ(code, 2) << "at most eight receivers";
}

TEST(SimProcess, ListensOnAFreePortAnswersAndStopsCleanlyOnSigterm) {
    SimProcess sim({"--port", "0"});
    ASSERT_NE(sim.port(), 0) << sim.firstLine();
    EXPECT_EQ(sim.firstLine(), "listening 127.0.0.1:" + std::to_string(sim.port()) + "\n");
    const auto e = exchange(sim.port(), request(kGetGroupInfo));
    ASSERT_TRUE(e.connected);
    ASSERT_FALSE(e.reply.empty());
    EXPECT_EQ(e.reply[0], kGetGroupInfo);
    EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(SimProcess, StopsCleanlyOnSigintAndKeepsAGivenFilesDirectory) {
    // The process id in the name keeps concurrent test runs from sharing one directory.
    const auto dir = std::filesystem::temp_directory_path() / ("kalto-sim-e2e-" + std::to_string(::getpid()));
    {
        SimProcess sim({"--port", "0", "--files", dir.string()});
        ASSERT_NE(sim.port(), 0);
        EXPECT_EQ(sim.stop(SIGINT), 0);
    }
    // Checked after the scope has ended and the process has stopped, so the tree must outlive the
    // simulator.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "C" / "KALTO_R" / "DATA"));
    std::filesystem::remove_all(dir);
}

TEST(SimProcess, RefusedConnectionsFail) {
    SimProcess sim({"--port", "0", "--refuse-connections"});
    ASSERT_NE(sim.port(), 0);
    EXPECT_FALSE(exchange(sim.port(), request(kGetGroupInfo)).connected);
}

TEST(SimProcess, OccupiedSlotAnswersWithTheOtherClientsAddress) {
    SimProcess sim({"--port", "0", "--occupied-by", "10.0.0.5"});
    const auto e = exchange(sim.port(), request(kIdentity));
    ASSERT_EQ(e.reply.size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(e.reply.begin(), e.reply.begin() + 5), (std::vector<uint8_t>{0xFE, 10, 0, 0, 5}));
}

TEST(SimProcess, RequiredPasswordRefusesAWrongChecksum) {
    SimProcess sim({"--port", "0", "--password", "AB"});
    // A wrong checksum gets the single byte 0xFF; a matching one is answered by echoing the
    // command code.
    EXPECT_EQ(exchange(sim.port(), request(kPwCheck, 0)).reply, (std::vector<uint8_t>{0xFF}));
    EXPECT_EQ(exchange(sim.port(), request(kPwCheck, 329)).reply, (std::vector<uint8_t>{kPwCheck}));
}

TEST(SimProcess, DelayedReplyOutlastsAClientThatWaitsLess) {
    SimProcess sim({"--port", "0", "--delay-reply", "3"});
    // The client gives up after 0.5 s while the simulator holds its reply for 3 s, so the
    // connection succeeds yet nothing arrives.
    const auto e = exchange(sim.port(), request(kGetGroupInfo), 0.5);
    EXPECT_TRUE(e.connected);
    EXPECT_TRUE(e.timedOut);
    EXPECT_TRUE(e.reply.empty());
    EXPECT_EQ(sim.stop(SIGTERM), 0) << "a reply being held does not block the stop";
}

TEST(SimProcess, AcceleratedClockRunsAheadOfRealTime) {
    SimProcess sim({"--port", "0", "--speed", "3600", "--start-time", "2024-05-06T10:00:00"});
    const auto first = exchange(sim.port(), request(kGetGroupInfo));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto second = exchange(sim.port(), request(kGetGroupInfo));
    ASSERT_FALSE(first.reply.empty());
    ASSERT_FALSE(second.reply.empty());
    EXPECT_GE(radiometerTime(first.reply), 736682400);
    // At speed 3600 the 500 ms pause alone is about 1800 simulated seconds; demanding more than
    // 1000 leaves room for scheduling delays.
    EXPECT_GT(radiometerTime(second.reply) - radiometerTime(first.reply), 1000);
}

TEST(SimProcess, RunsATransferredBatchAndDeliversEverySampleBeforeStandby) {
    // At speed 100, the 60 simulated seconds of the batch pass in about 0.6 s of real time.
    SimProcess sim({"--port", "0", "--speed", "100", "--frequencies", "23.8", "--gps", "nofix", "--no-positioner"});
    EXPECT_EQ(exchange(sim.port(), request(kTransferMbf, 0, oneMinuteBatch(60))).reply,
              (std::vector<uint8_t>{kTransferMbf}));
    int samples = 0, notices = 0;
    uint8_t mode = 1;
    for (int polls = 0; polls < 2000 && mode != 0; ++polls) {
        const auto e = exchange(sim.port(), request(kSendMeasData));
        ASSERT_FALSE(e.reply.empty());
        const DataReply d = readData(e.reply);
        samples += d.brt;
        notices += d.notice;
        mode = d.mode;
        // Polls back to back while samples arrive and pauses 10 ms only on a reply without one;
        // the 2000-poll limit bounds the wait.
        if (!d.brt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(notices, 1);
    // One sample per second of the 60-second duration, all delivered before the mode returns to 0.
    EXPECT_EQ(samples, 60);
}

TEST(SimProcess, RebootTakesTheRadiometerAwayAndBackOnTheSamePort) {
    SimProcess sim({"--port", "0", "--offline-seconds", "1"});
    EXPECT_EQ(exchange(sim.port(), request(kRebootRadPc)).reply, (std::vector<uint8_t>{kRebootRadPc}));
    bool away = false, back = false;
    for (int i = 0; i < 100 && !back; ++i) {
        // Each try waits at most 2 s; a refused connection marks the radiometer away, and a reply
        // after that marks it back.
        const auto e = exchange(sim.port(), request(kGetGroupInfo), 2);
        if (!e.connected) away = true;
        else if (away && !e.reply.empty()) back = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(away);
    EXPECT_TRUE(back);
}

TEST(SimProcess, ShutdownCommandEndsTheProcess) {
    SimProcess sim({"--port", "0"});
    EXPECT_EQ(exchange(sim.port(), request(kShutdownRadarPc)).reply, (std::vector<uint8_t>{kShutdownRadarPc}));
    EXPECT_EQ(sim.wait(10), 0);
}
