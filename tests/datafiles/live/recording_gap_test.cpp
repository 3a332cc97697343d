#include <gtest/gtest.h>

#include <vector>

#include "datafiles/live/recording_gap.h"

namespace kalto {
namespace {

TEST(RecordingGap, AStepMoreThanThreeTimesTheOneBeforeIsAPause) {
    struct Case {
        double a, b, c;
        bool pause;
    };
    const Case cases[] = {
        {0.0, 1.0, 40.0, true},   // a halted measurement
        {0.0, 1.0, 4.0, false},   // exactly three times: still the same line
        {0.0, 1.0, 4.5, true},
        {0.0, 60.0, 120.0, false}, // one sample a minute
        {5.0, 5.0, 40.0, false},  // two samples at one time give no usual step
        {0.0, 2.0, 3.0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPause(c.a, c.b, c.c), c.pause) << c.a << " " << c.b << " " << c.c;
}

TEST(RecordingGap, OnlyTheThirdSampleOnCanStartANewLine) {
    const std::vector<double> times{0, 1, 2, 30, 31, 32, 100};
    auto timeAt = [&times](int64_t i) { return times[static_cast<size_t>(i)]; };
    std::vector<int64_t> starts;
    for (int64_t i = 0; i < static_cast<int64_t>(times.size()); ++i)
        if (startsNewLine(0, i, timeAt)) starts.push_back(i);
    EXPECT_EQ(starts, (std::vector<int64_t>{3, 6}));
    EXPECT_FALSE(startsNewLine(2, 3, timeAt)); // too few samples from index 2 on
}

} // namespace
} // namespace kalto
