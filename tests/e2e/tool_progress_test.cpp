// The commands that work through many files show their progress on one terminal line of
// standard error; with standard error on a pipe or a file they print nothing extra.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "datafiles/test_support.h"
#include "tool_run.h"

namespace kalto {
namespace {

struct ProgressCase {
    std::vector<std::string> args;
    std::vector<std::string> onTerminal; // pieces of the progress line
    std::string out;                     // standard output
    std::vector<std::string> written;
};

const ProgressCase kCases[] = {
    {{"export", "A.BRT", "B.BRT"}, {"\r1 / 2 files: A.BRT", "\r2 / 2 files: B.BRT"}, "", {"A.BRT.ASC", "B.BRT.ASC"}},
    {{"netcdf", "A.BRT", "B.BRT"},
     {"\r1 / 2 files: A.BRT", "\r2 / 2 files: B.BRT"},
     "A.BRT.NC\nB.BRT.NC\n",
     {"A.BRT.NC", "B.BRT.NC"}},
    {{"daily", "D"}, {"\rBRT: 1 / 2 files", "\rBRT: 2 / 2 files"}, "", {"D/240506.BRT"}},
};

// Two hourly files beside each other and two in D, from one day.
void prepare(const test::ScratchDir& dir) {
    ASSERT_EQ(std::system(("mkdir -p '" + dir / "D" + "'").c_str()), 0);
    for (const char* name : {"A.BRT", "D/24050607.BRT"})
        test::hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f, 31.0f}).write(dir / name);
    for (const char* name : {"B.BRT", "D/24050608.BRT"})
        test::hourlyBrt(test::stamp(2024, 5, 6, 8), 3, {22.0f, 31.0f}).write(dir / name);
}

TEST(ToolProgress, ATerminalSeesTheWorkCounted) {
    for (const ProgressCase& c : kCases) {
        test::ScratchDir dir;
        prepare(dir);
        const auto run = test::runToolOnTerminal(dir.path(), c.args);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.out;
        for (const std::string& piece : c.onTerminal)
            EXPECT_NE(run.out.find(piece), std::string::npos) << c.args[0] << ": " << run.out;
        for (const std::string& name : c.written) EXPECT_TRUE(test::exists(dir / name)) << c.args[0] << ": " << name;
    }
}

TEST(ToolProgress, APipeGetsNothingExtra) {
    for (const ProgressCase& c : kCases) {
        test::ScratchDir dir;
        prepare(dir);
        const auto run = test::runTool(dir.path(), c.args);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.err, "") << c.args[0];
        EXPECT_EQ(run.out, c.out) << c.args[0];
        for (const std::string& name : c.written) EXPECT_TRUE(test::exists(dir / name)) << c.args[0] << ": " << name;
    }
}

} // namespace
} // namespace kalto
