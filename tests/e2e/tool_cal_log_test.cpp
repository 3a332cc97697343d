// kalto-tool cal-log lists the calibrations of a CAL.LOG; a log that ends in a damaged
// record still lists what stands before it, and the command fails as failed work does
// (exit 1), not as a refused command line (exit 2).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "calibration/cal_log_layout.h"
#include "calibration/skytip_samples.h"
#include "datafiles/test_support.h"
#include "tool_run.h"

namespace kalto {
namespace {

std::vector<uint8_t> calLogOf(int records) {
    CalLogHeader h;
    h.records = records;
    h.receivers = 1;
    h.frequencies[0] = 23.8f;
    std::vector<uint8_t> bytes = encodeCalLogHeader(h);
    for (int r = 0; r < records; ++r) encodeCalLogRecord(testing::sampleResult(100 + r, 1, 3), bytes);
    return bytes;
}

size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(ToolCalLog, ListsAWholeLogAndAFailsOnADamagedEnd) {
    struct Case {
        size_t cut; // bytes taken off the end of a log of two records
        int status;
        size_t listed;
    };
    for (const Case c : {Case{0, 0, 2}, Case{5, 1, 1}}) {
        const test::ScratchDir dir;
        std::vector<uint8_t> log = calLogOf(2);
        log.resize(log.size() - c.cut);
        test::writeBytes(dir / kCalLogName, log);
        const test::ToolOutcome run = test::runTool(dir.path(), {"cal-log", dir.path()});
        EXPECT_EQ(run.status, c.status) << "cut " << c.cut << ": " << run.err;
        EXPECT_EQ(countOf(run.out, "  k=3\n"), c.listed) << run.out;
        EXPECT_EQ(run.err.empty(), c.status == 0) << run.err;
    }
}

} // namespace
} // namespace kalto
