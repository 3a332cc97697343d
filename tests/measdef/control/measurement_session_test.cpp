// The measurement session against kalto-sim over loopback: each test starts its own
// simulator on a free port with a pinned clock, runs the measurement timer itself and
// waits for what the session reports, never for a fixed time.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>
#include "common/clock.h"
#include "common/cp1252.h"
#include "e2e/run_e2e_support.h"
#include "e2e/sim_process.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "measdef/control/measurement_session.h"
#include "measdef/control/send_window.h"

namespace kalto {
namespace {

using run::e2e::DataFileContent;
using run::e2e::WorkDir;
using sim::e2e::SimProcess;
using Steady = std::chrono::steady_clock;

constexpr int32_t kTenSeconds = 3; // integration choice: 10 s
constexpr const char* kSimStart = "2024-05-06T10:00:00";
const CalendarTime kHostNow{2024, 5, 6, 10, 0, 0};

// Everything the hosts of one test report, behind one lock, so that a test waits for any
// of it at once.
class Events {
public:
    template <class Change> void record(Change change) {
        {
            std::lock_guard l(mutex_);
            change();
        }
        changed_.notify_all();
    }
    template <class Read> auto read(Read r) const {
        std::lock_guard l(mutex_);
        return r();
    }
    // Waits until `done` holds (checked under the lock), something changes, or `until`.
    bool waitUntil(const std::function<bool()>& done, Steady::time_point until) {
        std::unique_lock l(mutex_);
        return changed_.wait_until(l, until, done);
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
};

// What one session told its front end, and which replies its LAN layer saw.
struct Heard {
    int accepted = 0;
    std::vector<std::string> failed;
    std::vector<ExchangeFailure> refused;
    std::vector<MeasurementInformation> notices;
    std::vector<StoredFile> stored;
    std::vector<std::string> storageMessages;
    int finished = 0;
    std::map<uint8_t, int> replies;
    uint8_t lastMode = 0;
    int runningStatusReplies = 0; // GET_GROUP_INFO replies while a measurement runs

    int repliesTo(uint8_t code) const {
        const auto it = replies.find(code);
        return it == replies.end() ? 0 : it->second;
    }
};

class Recorder final : public MeasurementSession::Listener {
public:
    Recorder(Events& events, Heard& heard) : events_(events), heard_(heard) {}
    void transferAccepted() override { events_.record([&] { ++heard_.accepted; }); }
    void transferFailed(const std::string& m) override { events_.record([&] { heard_.failed.push_back(m); }); }
    void accessRefused(ExchangeFailure why) override { events_.record([&] { heard_.refused.push_back(why); }); }
    void newFiles(const MeasurementInformation& i) override { events_.record([&] { heard_.notices.push_back(i); }); }
    void stored(const StoredFile& f) override { events_.record([&] { heard_.stored.push_back(f); }); }
    void storageMessage(const std::string& m) override {
        events_.record([&] { heard_.storageMessages.push_back(m); });
    }
    void measurementFinished() override { events_.record([&] { ++heard_.finished; }); }

private:
    Events& events_;
    Heard& heard_;
};

// One host program on a working directory: its LAN layer and its measurement session.
class Host {
public:
    Host(Events& events, const WorkDir& work, uint16_t port, int32_t passwordChecksum = 0)
        : events_(events), recorder_(events, heard_), clock_(kHostNow), files_(work / "LOG/") {
        com_.setRadiometerAddress(0x0100007F, port); // 127.0.0.1
        com_.setUserPasswordChecksum(passwordChecksum);
        for (uint8_t code : {uint8_t(GET_GROUP_INFO), uint8_t(SEND_MEAS_DATA), uint8_t(TRANSFER_MBF)})
            com_.addReplyObserver(code, [this](uint8_t c, const Reply&) {
                const uint8_t mode = com_.operatingMode().get();
                events_.record([&] {
                    ++heard_.replies[c];
                    heard_.lastMode = mode;
                    if (c == GET_GROUP_INFO && mode == 1) ++heard_.runningStatusReplies;
                });
            });
        MeasurementSession::Setup setup;
        setup.storage.dirs.temp = work / "TEMP/";
        setup.storage.dirs.data = work / "DATA/";
        setup.logDirectory = work / "LOG/";
        setup.clock = &clock_;
        session_ = std::make_unique<MeasurementSession>(files_, com_, ui_, recorder_, setup);
    }
    ~Host() { disconnect(); }

    MeasurementSession& session() { return *session_; }
    Files& files() { return files_; }
    // What this host heard so far (read under the events' lock).
    template <class Read> auto heard(Read r) const {
        return events_.read([&] { return r(heard_); });
    }
    // For the conditions a test waits for, which run under the events' lock already.
    const Heard& unlocked() const { return heard_; }

    // The start of the program: the temporary directory is cleared up, then the
    // connection procedure runs. False when the radiometer was not identified.
    bool connect() {
        session_->recoverTemporaryFiles();
        com_.Start_LAN_Client();
        ConnectionProcedure procedure(com_);
        procedure.Start();
        procedure.waitUntilFinished(std::chrono::seconds(60));
        return procedure.connected();
    }
    // The measurement timer's tick, when it is due.
    void tick(Steady::time_point now) {
        if (now < nextTick_) return;
        nextTick_ = now + std::chrono::milliseconds(session_->pollTick().value_or(500));
    }
    Steady::time_point nextTick() const { return nextTick_; }
    // Ends between two exchanges, so that no reply the radiometer sent is cut off.
    void disconnect() {
        if (!com_.clientStarted()) return;
        const auto deadline = Steady::now() + std::chrono::seconds(30);
        while ((com_.pendingCommands() > 0 || !com_.workerIdle()) && Steady::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        com_.Stop_LAN_Client();
        session_->flush();
    }
    // The program ends while the measurement goes on: nothing is finished.
    void vanish() {
        disconnect();
        session_.reset();
    }

private:
    Events& events_;
    Heard heard_;
    Recorder recorder_;
    FixedClock clock_;
    Files files_;
    DirectUiBridge ui_;
    Steady::time_point nextTick_{};
    // The LAN layer outlives the session that observes it.
    EthernetCom com_;
    std::unique_ptr<MeasurementSession> session_;
};

class MeasurementSessionE2e : public ::testing::Test {
protected:
    void SetUp() override { run::e2e::writeConfig(work.path(), false); }

    void startSim(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--port", "0", "--start-time", kSimStart, "--speed", "600"};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>(args);
        ASSERT_NE(sim->port(), 0) << sim->firstLine() << sim->stderrText();
    }
    std::unique_ptr<Host> host(int32_t passwordChecksum = 0) {
        return std::make_unique<Host>(events, work, sim->port(), passwordChecksum);
    }
    std::string mdf(const std::string& name) const { return work / ("MDF_MBF/" + name); }
    // Loads a batch as the send window does.
    HeldBatch load(Host& h, const std::string& path) {
        HeldBatch held;
        EXPECT_TRUE(useBatchFile(h.files(), path, held).sendNow) << path;
        return held;
    }
    // Runs the measurement timer of `hosts` until `done` holds (under the events' lock).
    bool runUntil(std::vector<Host*> hosts, const std::function<bool()>& done, double seconds = 120) {
        const auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                 std::chrono::duration<double>(seconds));
        for (;;) {
            const auto now = Steady::now();
            if (now >= deadline) return events.read(done);
            auto wake = deadline;
            for (Host* h : hosts) {
                h->tick(now);
                wake = std::min(wake, h->nextTick());
            }
            if (events.waitUntil(done, wake)) return true;
        }
    }
    std::vector<std::string> dataNames(const std::string& extension) const {
        std::vector<std::string> out;
        for (const auto& n : work.namesIn("DATA"))
            if (n.size() > extension.size() && n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
                out.push_back(n);
        return out;
    }
    std::vector<std::string> tempNames() const {
        std::vector<std::string> out;
        for (const auto& n : work.namesIn("TEMP"))
            if (n[0] != '.') out.push_back(n);
        return out;
    }
    DataFileContent data(const std::string& name) const { return run::e2e::readDataFile(work / ("DATA/" + name)); }
    // The sample times of all data files of one kind, in time order.
    std::vector<int32_t> allTimes(const std::string& extension) const {
        std::vector<int32_t> times;
        for (const auto& n : dataNames(extension)) {
            const DataFileContent f = data(n);
            EXPECT_TRUE(f.valid && f.consistent) << n;
            times.insert(times.end(), f.times.begin(), f.times.end());
        }
        std::sort(times.begin(), times.end());
        return times;
    }
    static void expectEvery(const std::vector<int32_t>& times, int32_t step, const std::string& what) {
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_EQ(times[i] - times[i - 1], step) << what << " between samples " << i - 1 << " and " << i;
    }

    WorkDir work;
    Events events;
    std::unique_ptr<SimProcess> sim;
};

TEST_F(MeasurementSessionE2e, BatchOfThreeWithPointingModelRunsToFiles) {
    const std::vector<std::string> bases{"FIRST", "SECOND", "THIRD"};
    std::vector<std::string> paths;
    for (const auto& b : bases) {
        paths.push_back(mdf(b + ".MDF"));
        run::e2e::writeMdf(paths.back(), run::e2e::definition(b.c_str(), 40, kTenSeconds));
    }
    run::e2e::writeMbf(mdf("THREE.MBF"), paths, 1);
    startSim();
    auto h = host();
    ASSERT_TRUE(h->connect());
    const PointingModel pointing{true, -2271, 264, -1549, -337, 1003};
    ASSERT_EQ(h->session().transfer(load(*h, mdf("THREE.MBF")), pointing), MeasurementSession::TransferRequest::Queued);
    ASSERT_TRUE(runUntil({h.get()}, [&] { return h->unlocked().finished > 0 || !h->unlocked().failed.empty(); }))
        << "the batch did not finish";
    h->disconnect();
    h->heard([&](const Heard& heard) {
        EXPECT_EQ(heard.accepted, 1);
        EXPECT_TRUE(heard.failed.empty()) << heard.failed.front();
        EXPECT_EQ(heard.finished, 1);
        ASSERT_EQ(heard.notices.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(heard.notices[i].baseName, bases[i]);
            EXPECT_EQ(heard.notices[i].currentMdf, int32_t(i));
            EXPECT_EQ(heard.notices[i].duration, 40);
        }
        EXPECT_EQ(heard.stored.size(), 6u);
        EXPECT_TRUE(heard.storageMessages.empty()) << heard.storageMessages.front();
    });
    for (const char* ext : {".BRT", ".HKD"}) {
        std::vector<std::string> expected;
        for (const auto& b : bases) expected.push_back(b + "_240506_100000" + ext);
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(dataNames(ext), expected);
        for (const auto& name : expected) {
            const DataFileContent f = data(name);
            EXPECT_TRUE(f.valid && f.consistent) << name;
            EXPECT_EQ(f.count, 4) << name << ": 40 s at 10 s";
            expectEvery(f.times, 10, name);
        }
        // The three definitions follow one another without a gap.
        expectEvery(allTimes(ext), 10, ext);
    }
    EXPECT_TRUE(tempNames().empty());
}

TEST_F(MeasurementSessionE2e, TransferClosedWithoutReplyIsReportedAsFailed) {
    run::e2e::writeMdf(mdf("RUN.MDF"), run::e2e::definition("RUN", 40, kTenSeconds));
    startSim({"--close-without-reply", "--fault-commands", "TRANSFER_MBF"});
    auto h = host();
    ASSERT_TRUE(h->connect());
    ASSERT_EQ(h->session().transfer(load(*h, mdf("RUN.MDF")), PointingModel{}),
              MeasurementSession::TransferRequest::Queued);
    ASSERT_TRUE(runUntil({h.get()}, [&] { return !h->unlocked().failed.empty(); })) << "no failure reported";
    EXPECT_FALSE(h->session().transferPending());
    // The timer goes on; the radiometer stays in standby and no late acceptance follows.
    const int seen = h->heard([](const Heard& heard) { return heard.repliesTo(GET_GROUP_INFO); });
    ASSERT_TRUE(runUntil({h.get()}, [&] { return h->unlocked().repliesTo(GET_GROUP_INFO) >= seen + 3; }));
    h->disconnect();
    h->heard([&](const Heard& heard) {
        EXPECT_EQ(heard.accepted, 0);
        ASSERT_EQ(heard.failed.size(), 1u);
        EXPECT_EQ(heard.failed[0].rfind(kBatchNotTransferred, 0), 0u) << heard.failed[0];
        EXPECT_EQ(heard.replies.count(TRANSFER_MBF), 0u);
        EXPECT_EQ(heard.lastMode, 0);
    });
    const run::e2e::RadiometerStatus s = run::e2e::radiometerStatus(sim->port());
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.mode, 0);
}

TEST_F(MeasurementSessionE2e, SecondSessionOnTheSameTemporaryDirectoryOnlyWatches) {
    run::e2e::writeMdf(mdf("RUN.MDF"), run::e2e::definition("RUN", 120, kTenSeconds));
    startSim();
    auto storing = host();
    auto watching = host();
    EXPECT_EQ(storing->session().role(), MeasurementSession::Role::Storing);
    ASSERT_EQ(watching->session().role(), MeasurementSession::Role::Watching);
    EXPECT_FALSE(watching->session().watchReason().empty());
    ASSERT_TRUE(storing->connect());
    ASSERT_TRUE(watching->connect());
    ASSERT_EQ(storing->session().transfer(load(*storing, mdf("RUN.MDF")), PointingModel{}),
              MeasurementSession::TransferRequest::Queued);
    // Both timers run through the whole measurement.
    ASSERT_TRUE(runUntil({storing.get(), watching.get()}, [&] { return storing->unlocked().finished > 0; }));
    storing->disconnect();
    watching->disconnect();
    watching->heard([](const Heard& heard) {
        EXPECT_EQ(heard.replies.count(SEND_MEAS_DATA), 0u) << "the watching host polled measurement data";
        // Its timer ticked while the measurement ran, when a storing host asks for data.
        EXPECT_GE(heard.runningStatusReplies, 3);
        EXPECT_TRUE(heard.stored.empty());
        EXPECT_TRUE(heard.notices.empty());
    });
    // Every sample reached the storing host.
    for (const char* ext : {".BRT", ".HKD"}) {
        const auto names = dataNames(ext);
        ASSERT_EQ(names, std::vector<std::string>{std::string("RUN_240506_100000") + ext});
        const DataFileContent f = data(names[0]);
        EXPECT_EQ(f.count, 12) << names[0] << ": 120 s at 10 s";
        expectEvery(f.times, 10, names[0]);
    }
}

TEST_F(MeasurementSessionE2e, JoiningARunningMeasurementLosesNoSample) {
    run::e2e::writeMdf(mdf("LONG.MDF"), run::e2e::definition("LONG", 200, kTenSeconds));
    run::e2e::writeMdf(mdf("NEXT.MDF"), run::e2e::definition("NEXT", 60, kTenSeconds));
    run::e2e::writeMbf(mdf("TWO.MBF"), {mdf("LONG.MDF"), mdf("NEXT.MDF")}, 1);
    startSim();
    auto first = host();
    ASSERT_TRUE(first->connect());
    ASSERT_EQ(first->session().transfer(load(*first, mdf("TWO.MBF")), PointingModel{}),
              MeasurementSession::TransferRequest::Queued);
    // A few samples into the first definition the program goes away without finishing.
    ASSERT_TRUE(runUntil({first.get()}, [&] { return first->unlocked().repliesTo(SEND_MEAS_DATA) >= 5; }));
    first->vanish();
    first->heard([](const Heard& heard) { EXPECT_EQ(heard.finished, 0); });
    const int32_t kept = run::e2e::readDataFile(work / "TEMP/TMP.BRT").count;
    ASSERT_GE(kept, 3);

    auto second = host();
    ASSERT_EQ(second->session().role(), MeasurementSession::Role::Storing);
    ASSERT_TRUE(second->connect());
    ASSERT_TRUE(runUntil({second.get()}, [&] { return second->unlocked().finished > 0; }));
    second->disconnect();

    second->heard([](const Heard& heard) {
        ASSERT_EQ(heard.notices.size(), 1u) << "only the second definition was announced to the joining host";
        EXPECT_EQ(heard.notices[0].baseName, "NEXT");
        EXPECT_TRUE(heard.storageMessages.empty()) << heard.storageMessages.front();
    });
    const std::regex recovered("RECOVERED_TMP_[0-9]{6}_[0-9]{6}\\.(BRT|HKD)");
    const std::regex resumed("RESUMED_[0-9]{6}_[0-9]{6}(_240506_100000)?\\.(BRT|HKD)");
    for (const char* ext : {".BRT", ".HKD"}) {
        const auto names = dataNames(ext);
        ASSERT_EQ(names.size(), 3u) << ext;
        int recoveredFiles = 0, resumedFiles = 0;
        for (const auto& n : names) {
            recoveredFiles += std::regex_match(n, recovered);
            resumedFiles += std::regex_match(n, resumed);
        }
        EXPECT_EQ(recoveredFiles, 1) << ext;
        EXPECT_EQ(resumedFiles, 1) << ext;
        EXPECT_EQ(data(std::string("NEXT_240506_100000") + ext).count, 6);
        // What the first host kept and what the second stored join without a gap:
        // 200 s and 60 s at 10 s.
        const std::vector<int32_t> times = allTimes(ext);
        EXPECT_EQ(times.size(), 26u) << ext;
        expectEvery(times, 10, ext);
    }
    EXPECT_TRUE(tempNames().empty());
}

TEST_F(MeasurementSessionE2e, WrongPasswordIsRefusedAccess) {
    run::e2e::writeMdf(mdf("RUN.MDF"), run::e2e::definition("RUN", 40, kTenSeconds));
    startSim({"--password", "SECRET1"});
    auto h = host(networkPasswordChecksum(utf8ToCp1252("WRONG1")));
    h->connect();
    ASSERT_TRUE(runUntil({h.get()}, [&] { return !h->unlocked().refused.empty(); }, 60)) << "no refusal reported";
    // A refused host has no link to send a batch over.
    EXPECT_EQ(h->session().transfer(load(*h, mdf("RUN.MDF")), PointingModel{}),
              MeasurementSession::TransferRequest::NotConnected);
    h->disconnect();
    h->heard([](const Heard& heard) {
        for (ExchangeFailure f : heard.refused) EXPECT_EQ(f, ExchangeFailure::WrongPassword);
        EXPECT_EQ(heard.accepted, 0);
        EXPECT_EQ(heard.replies.count(SEND_MEAS_DATA), 0u);
    });
}

} // namespace
} // namespace kalto
