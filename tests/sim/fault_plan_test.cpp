// Faults that begin in the middle of a run: the skipped requests pass, then `count`
// requests of the chosen commands suffer, then none; other commands never do.
#include <gtest/gtest.h>
#include "fault_plan.h"

namespace kalto::sim {
namespace {

TEST(FaultPlan, SkipThenCountHitOnlyTheChosenCommand) {
    FaultSwitches switches;
    switches.wrongFirstByte = true;
    switches.onlyCommands = {7};
    switches.skip = 2;
    switches.count = 3;
    FaultPlan plan(switches);
    std::string pattern;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(plan.take(9).any()) << "another command is never hit";
        pattern += plan.take(7).any() ? 'x' : '.';
    }
    EXPECT_EQ(pattern, "..xxx...");
}

} // namespace
} // namespace kalto::sim
