// The conversions of many files show their progress on one terminal line of standard
// error; with standard error on a pipe or a file they print nothing extra.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "datafiles/test_support.h"
#include "tool_run.h"

namespace kalto {
namespace {

struct ConversionCase {
    std::string command;
    std::string written; // suffix of each output file
    std::string out;     // standard output for the two files
};

const ConversionCase kConversions[] = {
    {"export", ".ASC", ""},
    {"netcdf", ".NC", "A.BRT.NC\nB.BRT.NC\n"},
};

class ToolProgress : public ::testing::Test {
protected:
    void SetUp() override {
        test::hourlyBrt(test::stamp(2024, 5, 6, 7), 3, {22.0f, 31.0f}).write(dir / "A.BRT");
        test::hourlyBrt(test::stamp(2024, 5, 6, 8), 3, {22.0f, 31.0f}).write(dir / "B.BRT");
    }
    test::ScratchDir dir;
};

TEST_F(ToolProgress, ATerminalSeesTheFilesCounted) {
    for (const ConversionCase& c : kConversions) {
        const auto run = test::runToolOnTerminal(dir.path(), {c.command, "A.BRT", "B.BRT"});
        EXPECT_EQ(run.status, 0) << c.command << run.out;
        EXPECT_NE(run.out.find("\r1 / 2 files: A.BRT"), std::string::npos) << c.command << run.out;
        EXPECT_NE(run.out.find("\r2 / 2 files: B.BRT"), std::string::npos) << c.command << run.out;
        EXPECT_TRUE(test::exists(dir / ("B.BRT" + c.written))) << c.command;
    }
}

TEST_F(ToolProgress, APipeGetsNothingExtra) {
    for (const ConversionCase& c : kConversions) {
        const auto run = test::runTool(dir.path(), {c.command, "A.BRT", "B.BRT"});
        EXPECT_EQ(run.status, 0) << c.command << run.err;
        EXPECT_EQ(run.err, "") << c.command;
        EXPECT_EQ(run.out, c.out) << c.command;
        EXPECT_TRUE(test::exists(dir / ("A.BRT" + c.written))) << c.command;
    }
}

} // namespace
} // namespace kalto
