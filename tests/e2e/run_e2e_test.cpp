// kalto-tool send-batch against an accelerated kalto-sim: a batch goes out, the measurement
// runs on the simulated radiometer, and its data files arrive in DATA as the main window
// would store them.
#include <gtest/gtest.h>
#include <signal.h>
#include <algorithm>
#include <memory>
#include <regex>
#include "run_e2e_support.h"
#include "sim_process.h"

namespace kalto::run::e2e {
namespace {

using sim::e2e::SimProcess;
constexpr uint8_t kStartMeas = 114;
constexpr const char* kMorning = "2024-05-06T10:00:00";

class RunE2e : public ::testing::Test {
protected:
    // The simulated clock starts at `start` and runs `speed` times faster than real time
    // while no measurement runs, so how far it gets before a batch arrives depends on the
    // load of this machine: each test leaves enough simulated time before the next hour
    // (or file) boundary that would change its outcome. A running measurement keeps pace
    // with the host's polls.
    void startSim(const char* start, const char* speed, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--port", "0", "--start-time", start, "--speed", speed};
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<SimProcess>(args);
        ASSERT_NE(sim->port(), 0) << sim->firstLine() << sim->stderrText();
    }
    std::string radiometer() const { return "127.0.0.1:" + std::to_string(sim->port()); }
    std::string mdf(const std::string& name) const { return dir / ("MDF_MBF/" + name); }
    std::vector<std::string> dataNames(const std::string& extension) const {
        std::vector<std::string> out;
        for (const auto& n : dir.namesIn("DATA"))
            if (n.size() > extension.size() && n.compare(n.size() - extension.size(), extension.size(), extension) == 0)
                out.push_back(n);
        return out;
    }
    std::vector<std::string> tempNames() const {
        std::vector<std::string> out;
        for (const auto& n : dir.namesIn("TEMP"))
            if (n[0] != '.') out.push_back(n);
        return out;
    }
    std::unique_ptr<ToolProcess> sendBatch(const std::string& file, bool untilFinished = true) {
        std::vector<std::string> args{"send-batch", "--radiometer", radiometer()};
        if (untilFinished) args.push_back("--until-finished");
        args.push_back(file);
        return std::make_unique<ToolProcess>(dir.path(), args);
    }
    static void expectRising(const DataFileContent& f, const std::string& name) {
        EXPECT_TRUE(f.valid && f.consistent) << name;
        for (size_t i = 1; i < f.times.size(); ++i) EXPECT_LT(f.times[i - 1], f.times[i]) << name;
    }

    WorkDir dir;
    std::unique_ptr<SimProcess> sim;
};

TEST_F(RunE2e, InvalidFirstEntryAndTimeStampSuffix) {
    writeConfig(dir.path(), false);
    writeMdf(mdf("OLD.MDF"), definition("OLD", 300), 700);
    writeMdf(mdf("SHORT.MDF"), definition("SHORT", 300));
    writeMbf(mdf("RUN.MBF"), {mdf("OLD.MDF"), mdf("SHORT.MDF")}, 1);
    startSim(kMorning, "600");
    auto tool = sendBatch(mdf("RUN.MBF"));
    ASSERT_EQ(tool->finish(120), 0) << tool->errors();
    EXPECT_EQ(tool->count("OLD.MDF <<== MDF (ver.7.00) not compatible with host (ver.8.02)!"), 1);
    EXPECT_EQ(tool->count("SHORT.MDF <<== Status: OK"), 1);
    EXPECT_EQ(tool->count("MDFs: SHORT.MDF"), 1) << "one definition transferred";
    EXPECT_EQ(tool->count("Measurement finished!"), 1);
    const std::regex limitedName("SHORT_[0-9]{6}_[0-9]{6}\\.(BRT|HKD)");
    for (const char* ext : {".BRT", ".HKD"}) {
        const auto names = dataNames(ext);
        ASSERT_EQ(names.size(), 1u) << ext;
        EXPECT_TRUE(std::regex_match(names[0], limitedName)) << names[0];
        EXPECT_EQ(tool->count("Stored: " + (dir / ("DATA/" + names[0]))), 1);
        const DataFileContent f = readDataFile(dir / ("DATA/" + names[0]));
        expectRising(f, names[0]);
        EXPECT_GE(f.count, 4) << names[0]; // 300 s at 60 s
    }
    EXPECT_TRUE(tempNames().empty());
}

TEST_F(RunE2e, AsciiCopiesLeaveNoTemporaryFiles) {
    writeConfig(dir.path(), true);
    writeMdf(mdf("SHORT.MDF"), definition("SHORT", 180));
    startSim(kMorning, "600");
    auto tool = sendBatch(mdf("SHORT.MDF"));
    ASSERT_EQ(tool->finish(120), 0) << tool->errors();
    for (const char* ext : {".BRT", ".HKD"}) {
        const auto names = dataNames(ext);
        ASSERT_EQ(names.size(), 1u) << ext;
        EXPECT_EQ(dataNames(std::string(ext) + ".ASC"), std::vector<std::string>{names[0] + ".ASC"});
    }
    EXPECT_TRUE(tempNames().empty());
}

TEST_F(RunE2e, UnlimitedHourlyFiles) {
    writeConfig(dir.path(), false);
    writeMdf(mdf("HOURLY.MDF"), definition("HOURLY", 0));
    // 40 simulated minutes (20 s) for the batch to arrive within the first hour; then
    // two samples a second, as fast as the host polls.
    startSim("2024-05-06T10:20:00", "120");
    auto tool = sendBatch(mdf("HOURLY.MDF"));
    // The notice of the third hourly file, then the batch is terminated as the operator
    // would: the running measurement keeps pace with the host, so another hour boundary
    // is a hundred polls away.
    ASSERT_TRUE(tool->waitForLine("Measurement:", 240, 3)) << tool->errors();
    ASSERT_TRUE(sendCommand(sim->port(), kStartMeas));
    ASSERT_EQ(tool->finish(60), 0) << tool->errors();
    EXPECT_EQ(tool->count("Measurement finished!"), 1);
    for (const char* ext : {".BRT", ".HKD"}) {
        const auto names = dataNames(ext);
        ASSERT_EQ(names, (std::vector<std::string>{std::string("24050610") + ext, std::string("24050611") + ext,
                                                   std::string("24050612") + ext}));
        for (int hour = 10; hour <= 12; ++hour) {
            const std::string name = names[size_t(hour - 10)];
            const DataFileContent f = readDataFile(dir / ("DATA/" + name));
            expectRising(f, name);
            ASSERT_FALSE(f.times.empty()) << name;
            EXPECT_GE(f.times.front(), stampOf(2024, 5, 6, hour, 0, 0)) << name;
            EXPECT_LT(f.times.back(), stampOf(2024, 5, 6, hour + 1, 0, 0)) << name;
            // One sample a minute, none missing; the batch began after 10:20, so the whole
            // hour is the second.
            EXPECT_EQ(f.count, (f.times.back() - f.times.front()) / 60 + 1) << name;
            if (hour == 10) {
                EXPECT_GE(f.times.front(), stampOf(2024, 5, 6, 10, 20, 0)) << name;
                EXPECT_GE(f.times.back(), stampOf(2024, 5, 6, 10, 59, 0)) << name;
            }
            if (hour == 11) {
                EXPECT_EQ(f.count, 60) << name;
            }
        }
    }
}

TEST_F(RunE2e, TrkHourlyRollover) {
    writeConfig(dir.path(), false);
    MeasurementDefinition sun = definition("SUN", 180);
    sun.scanType = kAstroTracking;
    sun.astro.scanObject = 0;
    sun.astro.samplingRate = 1; // 0.10 s: a block of 100 every 10 s
    // It starts at the next hh:58:30 and runs three minutes, across the full hour
    // whenever the batch arrives.
    sun.startMode = 1;
    sun.startOption = kIgnoreStartHour;
    sun.startTime = stampOf(2024, 6, 21, 10, 58, 30);
    writeMdf(mdf("SUN.MDF"), sun);
    // 8.5 simulated minutes (8.5 s) for the batch to arrive before 10:58:30; later it
    // waits for 11:58:30.
    startSim("2024-06-21T10:50:00", "60");
    auto tool = sendBatch(mdf("SUN.MDF"));
    ASSERT_EQ(tool->finish(180), 0) << tool->errors();
    const auto names = dataNames(".TRK");
    ASSERT_EQ(names.size(), 2u);
    std::vector<DataFileContent> files;
    for (const auto& name : names) {
        files.push_back(readDataFile(dir / ("DATA/" + name)));
        expectRising(files.back(), name);
        ASSERT_FALSE(files.back().times.empty()) << name;
    }
    const int32_t start = std::min(files[0].times.front(), files[1].times.front());
    const int32_t hour = (start / 3600 + 1) * 3600;
    int before = 0, after = 0;
    for (const DataFileContent& f : files) {
        if (f.times.back() < hour) ++before;
        if (f.times.front() >= hour) ++after;
    }
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
}

TEST_F(RunE2e, CrashedRunIsRecovered) {
    writeConfig(dir.path(), false);
    writeMdf(mdf("HOURLY.MDF"), definition("HOURLY", 0, 0));
    writeMdf(mdf("SHORT.MDF"), definition("SHORT", 120));
    // An hour boundary would finish the temporary file: 50 simulated minutes (50 s) are left.
    startSim(kMorning, "60");
    {
        auto tool = sendBatch(mdf("HOURLY.MDF"), false);
        ASSERT_TRUE(tool->waitForLine("Measurement:", 60)) << tool->errors();
        ASSERT_TRUE(waitForRecords(dir / "TEMP/TMP.BRT", 3, 60));
        tool->signal(SIGKILL);
        tool->finish(10);
    }
    const int32_t kept = readDataFile(dir / "TEMP/TMP.BRT").count;
    ASSERT_GE(kept, 3);
    startSim(kMorning, "60");
    auto again = sendBatch(mdf("SHORT.MDF"));
    ASSERT_EQ(again->finish(120), 0) << again->errors();
    EXPECT_GE(again->count("Recovered: "), 1);
    const auto recovered = dataNames(".BRT");
    const auto it = std::find_if(recovered.begin(), recovered.end(),
                                 [](const std::string& n) { return n.rfind("RECOVERED_TMP_", 0) == 0; });
    ASSERT_NE(it, recovered.end());
    const DataFileContent f = readDataFile(dir / ("DATA/" + *it));
    expectRising(f, *it);
    EXPECT_GE(f.count, kept);
    EXPECT_TRUE(tempNames().empty());
}

TEST_F(RunE2e, SignalFinishesFilesWithoutTerminating) {
    writeConfig(dir.path(), false);
    writeMdf(mdf("HOURLY.MDF"), definition("HOURLY", 0));
    // The first hourly file must be the only one: 50 simulated minutes (50 s) for the
    // batch to arrive and its first samples to be stored.
    startSim(kMorning, "60");
    auto tool = sendBatch(mdf("HOURLY.MDF"), false);
    ASSERT_TRUE(tool->waitForLine("Measurement:", 60)) << tool->errors();
    ASSERT_TRUE(waitForRecords(dir / "TEMP/TMP.BRT", 2, 60));
    ASSERT_TRUE(waitForRecords(dir / "TEMP/TMP.HKD", 2, 60));
    tool->signal(SIGINT);
    ASSERT_EQ(tool->finish(30), 0) << tool->errors();
    EXPECT_EQ(tool->count("Stored: "), 2);
    EXPECT_EQ(dataNames(".BRT"), std::vector<std::string>{"24050610.BRT"});
    EXPECT_EQ(dataNames(".HKD"), std::vector<std::string>{"24050610.HKD"});
    EXPECT_TRUE(tempNames().empty());
    const RadiometerStatus s = radiometerStatus(sim->port());
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.mode, 1) << "the measurement still runs on the radiometer";
}

TEST_F(RunE2e, RefusesWithoutValidDefinition) {
    writeConfig(dir.path(), false);
    writeMdf(mdf("OLD.MDF"), definition("OLD", 300), 700);
    startSim(kMorning, "600");
    auto tool = sendBatch(mdf("OLD.MDF"));
    EXPECT_EQ(tool->finish(30), 1);
    EXPECT_NE(tool->errors().find("Not a valid MDF!"), std::string::npos);
    const RadiometerStatus s = radiometerStatus(sim->port());
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.mode, 0);
}

} // namespace
} // namespace kalto::run::e2e
