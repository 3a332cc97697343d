/*
 * Checks reduceToColumns, which thins a sampled curve to what a polyline needs in each pixel
 * column: the first, lowest, highest and last value, kept in sample order. The summarise helper
 * computes the same four values from any list of points, so the reduced curve and the full curve
 * must give equal maps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "datafiles/live/column_reduction.h"

namespace kalto {
namespace {

// The four values a polyline shows in one column; defaulted equality lets whole maps be compared.
struct ColumnSummary {
    float first, low, high, last;
    bool operator==(const ColumnSummary&) const = default;
};

// What a polyline through the points covers in each pixel column.
std::map<int64_t, ColumnSummary> summarise(const std::vector<CurvePoint>& points) {
    std::map<int64_t, ColumnSummary> out;
    for (const CurvePoint& p : points) {
        // The column of a point is the floor of its x, so 52.7 and 52.9 share column 52.
        const int64_t c = static_cast<int64_t>(std::floor(p.x));
        auto it = out.find(c);
        if (it == out.end()) {
            out[c] = {p.value, p.value, p.value, p.value};
            continue;
        }
        it->second.low = std::min(it->second.low, p.value);
        it->second.high = std::max(it->second.high, p.value);
        it->second.last = p.value;
    }
    return out;
}

TEST(ColumnReduction, KeepsFirstLowestHighestAndLastOfEveryColumn) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-50.0f, 50.0f);
    for (int samplesPerColumn : {1, 3, 17, 63}) {
        const int n = 1550 * samplesPerColumn;
        std::vector<CurvePoint> all;
        // x runs from 50 to just below 1600 in steps of 1/samplesPerColumn, so each of the 1550
        // columns gets about samplesPerColumn points.
        for (int i = 0; i < n; ++i) all.push_back({50.0 + i * 1550.0 / n, 200.0f + noise(random)});
        std::vector<CurvePoint> reduced;
        reduceToColumns(
            0, n - 1, [&](int64_t i) { return all[i].x; }, [&](int64_t i) { return all[i].value; }, reduced);

        EXPECT_EQ(summarise(reduced), summarise(all)) << samplesPerColumn;
        // At most four points per column survive.
        EXPECT_LE(reduced.size(), 4u * 1550u);
        // The reduced curve is a subsequence of the samples, in their order.
        size_t j = 0;
        for (const CurvePoint& p : all)
            if (j < reduced.size() && p.x == reduced[j].x && p.value == reduced[j].value) ++j;
        EXPECT_EQ(j, reduced.size());
    }
}

TEST(ColumnReduction, AFewSamplesAreKeptAsTheyAre) {
    const std::vector<CurvePoint> all{{50.2, 1.0f}, {52.7, 3.0f}, {52.9, 2.0f}, {60.0, 5.0f}};
    std::vector<CurvePoint> reduced;
    reduceToColumns(
        0, 3, [&](int64_t i) { return all[i].x; }, [&](int64_t i) { return all[i].value; }, reduced);
    ASSERT_EQ(reduced.size(), 4u);
    EXPECT_EQ(reduced[2].value, 2.0f);
    // An empty range, first above last, still clears the output left by the previous call.
    reduceToColumns(
        1, 0, [&](int64_t i) { return all[i].x; }, [&](int64_t i) { return all[i].value; }, reduced);
    EXPECT_TRUE(reduced.empty());
}

// All five points share column 10: the highest, 9, comes before the lowest, 1, and 4 is dropped
// because it is neither first, extreme nor last.
TEST(ColumnReduction, HighBeforeLowKeepsTheirOrder) {
    const std::vector<CurvePoint> all{{10.1, 5.0f}, {10.2, 9.0f}, {10.3, 1.0f}, {10.4, 4.0f}, {10.5, 6.0f}};
    std::vector<CurvePoint> reduced;
    reduceToColumns(
        0, 4, [&](int64_t i) { return all[i].x; }, [&](int64_t i) { return all[i].value; }, reduced);
    std::vector<float> values;
    for (const CurvePoint& p : reduced) values.push_back(p.value);
    EXPECT_EQ(values, (std::vector<float>{5.0f, 9.0f, 1.0f, 6.0f}));
}

} // namespace
} // namespace kalto
