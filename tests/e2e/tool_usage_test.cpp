// The command line of every kalto-tool command: its help names its options, and a command
// line it cannot take (an unknown option, an option without its value, a value out of its
// range) is refused in one wording with exit status 2, before any work is done.
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include "datafiles/test_support.h"
#include "tool_run.h"

namespace kalto {
namespace {

using Args = std::vector<std::string>;

// The argument lists follow the command's first word ("files" for "files get").
struct CommandCase {
    std::string command; // as typed: "files get" is a command of a command
    Args shown;          // what its --help names (options, operands, defaults)
    Args valid;          // a command line it takes (not run)
    Args withoutValue;   // ends in an option whose value is missing; empty: none takes a value
    Args outOfRange;     // a value outside what the option takes; empty: no option has a range
};

const Args kLan{"--radiometer", "127.0.0.1:1"};

Args join(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Args words(const std::string& command) {
    std::istringstream in(command);
    Args out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

const std::vector<CommandCase> kCommands = {
    {"adapters", {"--vpn", "--log"}, {}, {}, {}},
    {"archive", {"--now"}, {}, {}, {}},
    {"cal-history",
     {"FILE.HIS", "--radiometer", "--entry", "--receiver", "--password", "--circular"},
     {"A.HIS"},
     {"A.HIS", "--entry"},
     {"A.HIS", "--entry=-3"}},
    {"cal-log", {"LOG_DIRECTORY", "--circular"}, {}, {}, {}},
    {"calibrations", {"--radiometer", "--password"}, kLan, {"--radiometer"}, {"--radiometer", "127.0.0.1:70000"}},
    {"concat", {"TARGET", "FILE"}, {"OUT.BRT", "A.BRT"}, {}, {}},
    {"daily", {"DIR", "--recursive", "--delete-hourly"}, {"D"}, {}, {}},
    {"example-batch", {"DIR"}, {}, {}, {}},
    {"export", {"FILE", "--circular"}, {"A.BRT"}, {}, {}},
    {"files",
     {"--radiometer", "--password", "--admin-password", "ls", "get", "put", "rm", "mv", "mkdir", "rmdir"},
     join(kLan, {"ls", "X"}),
     {"--radiometer"},
     {"--radiometer", "127.0.0.1:0", "ls", "X"}},
    {"files get", {"-r", "REMOTE... LOCAL_DIR"}, join(kLan, {"get", "A", "B"}), {}, join(kLan, {"get", "-r", "A", "B", "C"})},
    {"info", {"FILE"}, {"A.BRT"}, {}, {}},
    {"init-rundir", {"--radiometer", "127.0.0.1"}, {}, {"--radiometer"}, {"--radiometer", "300.1.2.3"}},
    {"locations", {"--workdir"}, {}, {"--workdir"}, {}},
    {"mdf-dump", {"FILE.MDF"}, {"A.MDF"}, {}, {}},
    {"netcdf", {"FILE", "--out", "--circular"}, {"A.BRT"}, {"A.BRT", "--out"}, {}},
    {"position",
     {"--radiometer", "--password", "--goto", "--wait", "--stop"},
     kLan,
     join(kLan, {"--goto", "10"}),
     {"--radiometer", "127.0.0.1:0"}},
    {"radiometer-network",
     {"--radiometer", "--password", "--set", "--admin-password"},
     kLan,
     join(kLan, {"--admin-password"}),
     {"--radiometer", "127.0.0.1:99999"}},
    {"record", {"--radiometer", "--password", "--until-finished"}, kLan, {"--radiometer"}, {"--radiometer", ":0"}},
    {"samples", {"FILE"}, {"A.BRT"}, {}, {}},
    {"scl", {"FILE.SCL"}, {"A.SCL"}, {}, {}},
    {"send-batch",
     {"--radiometer", "--password", "--until-finished", "FILE.MBF|FILE.MDF"},
     join(kLan, {"A.MBF"}),
     {"A.MBF", "--radiometer"},
     {"--radiometer", "127.0.0.1:0", "A.MBF"}},
    {"sky",
     {"--latitude", "--longitude", "--time", "--ra", "--dec"},
     {"--latitude", "47", "--longitude", "8"},
     {"--latitude", "47", "--longitude", "8", "--time"},
     {"--latitude", "91", "--longitude", "8"}},
    {"status",
     {"--radiometer", "--serial", "--password", "--cable", "--baud", "--skip-cable-check", "auto"},
     kLan,
     {"--serial"},
     {"--serial", "/dev/null", "--baud", "9600"}},
    {"vlt", {"FILE.VLT"}, {"A.VLT"}, {}, {}},
    {"voltages",
     {"--radiometer", "--password", "--seconds", "--integration", "--rate", "--out"},
     join(kLan, {"--seconds", "5", "--out", "A.VLT"}),
     join(kLan, {"--seconds", "5", "--out", "A.VLT", "--rate"}),
     join(kLan, {"--seconds", "5", "--out", "A.VLT", "--rate", "11"})},
};

class ToolUsage : public ::testing::Test {
protected:
    test::ToolOutcome tool(const Args& args) { return test::runTool(dir.path(), args); }
    test::ToolOutcome tool(const CommandCase& c, const Args& args) { return tool(join({words(c.command).front()}, args)); }
    test::ScratchDir dir;
};

// A refusal: nothing on standard output, the command named, the way to its help, status 2.
void expectRefused(const test::ToolOutcome& run, const std::string& command, const std::string& why) {
    const std::string who = command.empty() ? "kalto-tool" : "kalto-tool " + command;
    EXPECT_EQ(run.status, 2) << why << ": " << run.err;
    EXPECT_EQ(run.out, "") << why;
    EXPECT_EQ(run.err.rfind(who, 0), 0u) << why << ": " << run.err;
    EXPECT_NE(run.err.find("\nRun '" + who), std::string::npos) << why << ": " << run.err;
}

TEST_F(ToolUsage, EveryCommandHasAHelpNamingItsOptions) {
    for (const CommandCase& c : kCommands) {
        const auto run = tool(join(words(c.command), {"--help"}));
        EXPECT_EQ(run.status, 0) << c.command << run.err;
        EXPECT_EQ(run.out.rfind("usage: kalto-tool " + c.command, 0), 0u) << run.out;
        for (const std::string& name : c.shown) EXPECT_NE(run.out.find(name), std::string::npos) << c.command << ": " << name;
    }
}

TEST_F(ToolUsage, TheOverallHelpListsEveryCommandOfThisTable) {
    const auto run = tool({"--help"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: kalto-tool ", 0), 0u) << run.out;
    // Each command line in the help's command list ("  name  summary") has a row here.
    const auto commandsAt = run.out.find("\nCommands:\n");
    ASSERT_NE(commandsAt, std::string::npos) << run.out;
    std::istringstream list(run.out.substr(commandsAt));
    size_t listed = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.rfind("  ", 0) != 0 || line.size() < 3 || line[2] == ' ') continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        ++listed;
        bool covered = false;
        for (const CommandCase& c : kCommands) covered = covered || c.command == name;
        EXPECT_TRUE(covered) << name << " has no row in this table";
    }
    EXPECT_GE(listed, 20u);
}

TEST_F(ToolUsage, AnUnknownOptionIsRefusedInOneWording) {
    for (const CommandCase& c : kCommands) {
        const auto run = tool(c, join(c.valid, {"--no-such-option"}));
        expectRefused(run, c.command, c.command + " unknown option");
        EXPECT_NE(run.err.find(": The following argument was not expected: --no-such-option\n"), std::string::npos)
            << run.err;
    }
}

TEST_F(ToolUsage, AMissingValueAndAValueOutOfRangeAreRefused) {
    for (const CommandCase& c : kCommands) {
        if (!c.withoutValue.empty()) expectRefused(tool(c, c.withoutValue), c.command, c.command + " missing value");
        if (!c.outOfRange.empty()) expectRefused(tool(c, c.outOfRange), c.command, c.command + " out of range");
    }
}

TEST_F(ToolUsage, NoCommandOrAnUnknownOneIsRefused) {
    expectRefused(tool({}), "", "no command");
    const auto unknown = tool({"no-such-command"});
    expectRefused(unknown, "", "unknown command");
    EXPECT_NE(unknown.err.find("no-such-command"), std::string::npos);
}

// A value out of range is refused before the work starts: nothing is written.
TEST_F(ToolUsage, ARefusedCommandLineDoesNoWork) {
    const auto run = tool({"init-rundir", "--radiometer", "1.2.3"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("'1.2.3' is not an IPv4 address"), std::string::npos) << run.err;
    EXPECT_FALSE(test::exists(dir / "CONFIG"));
}

} // namespace
} // namespace kalto
