// kalto-tool calibrations and cal-history against kalto-sim: the current calibrations and
// a receiver's history over the link, the same history from the file the simulator keeps
// on its drive, and the refusals with their exit codes.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;
using kalto::sim::e2e::SimProcess;

// exitCode stays -1 when popen fails or the tool did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines; // standard output and error, in order
};

class CalibrationToolsE2e : public ::testing::Test {
protected:
    // Each test gets its own root. Port 0 lets the simulator pick its port, and a port of 0
    // afterwards means it is not listening. Its drives live under root/drives, so the tests can
    // read the files it keeps.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kalto-cal-e2e-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        sim_ = std::make_unique<SimProcess>(std::vector<std::string>{"--port", "0", "--files", (root_ / "drives").string()});
        ASSERT_NE(sim_->port(), 0);
    }
    // The simulator is released before the tree it writes into is removed. Errors from the removal
    // are ignored.
    void TearDown() override {
        sim_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Runs the tool through the shell with standard error merged into standard output, so refusals
    // appear in `lines`. The output is split at each newline. A final newline adds no empty line,
    // but empty lines in the middle are kept: "a\n\nb\n" gives "a", "", "b".
    ToolRun tool(const std::string& args) const {
        const std::string command = std::string(KALTO_TOOL_BINARY) + " --workdir " + root_.string() + "/ " + args + " 2>&1";
        ToolRun run;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return run;
        std::string all;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) all.append(buffer, n);
        const int status = ::pclose(p);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (size_t start = 0; start < all.size();) {
            const size_t end = all.find('\n', start);
            run.lines.push_back(all.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return run;
    }
    std::string radiometer() const { return "--radiometer 127.0.0.1:" + std::to_string(sim_->port()); }
    // The simulator's calibration history files, as stored on its C drive.
    std::string historyFile(const std::string& name) const { return (root_ / "drives/C/KALTO_R/CAL" / name).string(); }

    fs::path root_;
    std::unique_ptr<SimProcess> sim_;
};

TEST_F(CalibrationToolsE2e, CurrentCalibrationsListEveryReceiverWithTwelveRowsEach) {
    const ToolRun run = tool("calibrations " + radiometer());
    ASSERT_EQ(run.exitCode, 0);
    // Six receivers, each twelve lines, one empty line between records.
    ASSERT_EQ(run.lines.size(), 6u * 12u + 5u);
    EXPECT_EQ(run.lines[0], "Frequencies:\t  1.400 (h) GHz\t  1.400 (v) GHz");
    EXPECT_EQ(run.lines[2], "Type:\t Absolute\t Absolute");
    EXPECT_NE(run.lines[11].find(" dB\t"), std::string::npos) << run.lines[11];
    EXPECT_EQ(run.lines[12], "");
    EXPECT_NE(run.lines[13 + 11].find(" %\t"), std::string::npos) << run.lines[24];
}

// Receiver 5 over the link and 23_800.HIS on the drive must give the same five lines after their
// titles. Only the title says where the data came from.
TEST_F(CalibrationToolsE2e, TheDownloadedHistoryMatchesTheDrivesFile) {
    const ToolRun download = tool("cal-history " + radiometer() + " --receiver 5");
    ASSERT_EQ(download.exitCode, 0);
    ASSERT_EQ(download.lines.size(), 6u);
    EXPECT_EQ(download.lines[0], " 23.80 GHz Module (Radiometer Download)");
    const ToolRun file = tool("cal-history " + historyFile("23_800.HIS"));
    ASSERT_EQ(file.exitCode, 0);
    ASSERT_EQ(file.lines.size(), 6u);
    EXPECT_EQ(file.lines[0], "23_800.HIS (File)");
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(file.lines[i], download.lines[i]);
    EXPECT_EQ(file.lines[1].rfind("Cal.Type: Absolute,  Time: ", 0), 0u) << file.lines[1];

    // A single entry gives twelve lines, and reading it from the file and over the link must give
    // the same lines.
    const ToolRun entry = tool("cal-history " + historyFile("23_800.HIS") + " --entry 2");
    const ToolRun asked = tool("cal-history " + radiometer() + " --receiver 5 --entry 2");
    ASSERT_EQ(entry.exitCode, 0);
    ASSERT_EQ(entry.lines.size(), 12u);
    EXPECT_EQ(entry.lines, asked.lines);
}

TEST_F(CalibrationToolsE2e, RefusalsExitWithOneAndAClearMessage) {
    {
        std::ofstream bad(root_ / "BAD.HIS", std::ios::binary);
        bad << "not a history file at all";
    }
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"cal-history " + (root_ / "BAD.HIS").string(), "This file is not an absolute calibration history file!"},
        {"cal-history " + (root_ / "NONE.HIS").string(), "no file"},
        {"cal-history " + historyFile("1_400.HIS") + " --entry 5", "entry 5 out of range (5 entries)"},
        {"cal-history " + radiometer() + " --receiver 7", "receiver 7 not in 1..6"},
        {"calibrations --radiometer 127.0.0.1:1", "no connection"},
    };
    // Every refusal must exit with 1 and end its output with the message.
    for (const Case& c : cases) {
        const ToolRun run = tool(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args;
        ASSERT_FALSE(run.lines.empty()) << c.args;
        EXPECT_NE(run.lines.back().find(c.message), std::string::npos) << c.args << ": " << run.lines.back();
    }
}

} // namespace
