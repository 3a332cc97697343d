#include <gtest/gtest.h>

#include <random>
#include "common/byte_writer.h"
#include "viewers/block_summary.h"
#include "viewers/time_index.h"

namespace kalto {
namespace {

// Records of 8 bytes (time, one float) after a 12-byte header.
struct Records {
    std::vector<uint8_t> bytes;
    RecordSpan span;
    explicit Records(const std::vector<int32_t>& times) {
        ByteWriter w;
        w.i32(0).i32(0).i32(0);
        for (int32_t t : times) w.i32(t).f32(1.0f);
        bytes = w.take();
        span = *RecordSpan::over(bytes, 12, 8, times.size());
    }
};

std::vector<int32_t> concatenation(std::mt19937& rng, int pieces) {
    // Pieces of sorted one-second data, each starting anywhere: the shape of files
    // joined out of order, with the odd repeated or stepped-back record.
    std::vector<int32_t> times;
    std::uniform_int_distribution<int> length(1, 300), startAt(0, 5000), glitch(0, 40);
    for (int p = 0; p < pieces; ++p) {
        int32_t t = startAt(rng);
        for (int i = length(rng); i > 0; --i) {
            times.push_back(t);
            t += glitch(rng) == 0 ? -3 : 1;
        }
    }
    return times;
}

TEST(TimeIndex, AgreesWithTheWalkOnUnsortedFiles) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(-100, 5500);
    for (int file = 0; file < 40; ++file) {
        const Records r(concatenation(rng, 1 + file % 9));
        const TimeIndex own(r.span);
        const BlockSummary summary(r.span, 1, 16 << (file % 4));
        const TimeIndex fromSummary(r.span, summary);
        for (int q = 0; q < 300; ++q) {
            double a = at(rng), b = at(rng);
            if (q % 3 == 0) a = std::floor(a); // whole seconds hit equal times
            if (b < a) std::swap(a, b);
            const RecordRange walk = walkViewRange(r.span, a, b);
            ASSERT_EQ(own.viewRange(a, b), walk) << "file " << file << " " << a << ".." << b;
            ASSERT_EQ(fromSummary.viewRange(a, b), walk) << "file " << file << " " << a << ".." << b;
        }
    }
}

struct RangeCase {
    std::vector<int32_t> times;
    double start, end;
    RecordRange want;
};

TEST(TimeIndex, EdgeCases) {
    std::vector<int32_t> longRun(200);
    for (int i = 0; i < 200; ++i) longRun[size_t(i)] = i;
    longRun[150] = 10000; // one far time in the middle stops the walk there
    const RangeCase cases[] = {
        {{}, 0, 10, {0, 0}},
        {{5}, 5, 5, {0, 1}},
        {{5}, 6, 9, {1, 1}},
        {{1, 2, 3}, 0, 0.5, {0, 0}},          // first record already passes the end
        {{10, 1, 2, 30, 3}, 2, 20, {0, 3}},   // 10 is not before 2; 30 passes 20
        {{1, 2, 30, 3, 4}, 3, 40, {2, 5}},    // skips to 30, then draws 3 and 4 as well
        {longRun, 100, 180, {100, 150}},
        {longRun, 151, 160, {150, 150}},
    };
    for (const auto& c : cases) {
        const Records r(c.times);
        EXPECT_EQ(TimeIndex(r.span).viewRange(c.start, c.end), c.want) << c.start << ".." << c.end;
        EXPECT_EQ(walkViewRange(r.span, c.start, c.end), c.want);
    }
}

TEST(RecordSpan, RefusesCountsBeyondTheBytes) {
    std::vector<uint8_t> bytes(12 + 3 * 8);
    EXPECT_TRUE(RecordSpan::over(bytes, 12, 8, 3));
    EXPECT_FALSE(RecordSpan::over(bytes, 12, 8, 4));
    EXPECT_FALSE(RecordSpan::over(bytes, 40, 8, 0));
    EXPECT_FALSE(RecordSpan::over(bytes, 12, 2, 1));
    EXPECT_FALSE(RecordSpan::over(bytes, 12, 8, UINT64_MAX / 4));
}

} // namespace
} // namespace kalto
