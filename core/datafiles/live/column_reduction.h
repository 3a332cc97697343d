#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalto {

struct CurvePoint {
    double x;
    float value;
};

// Reduces a curve to at most four points per pixel column: the first, lowest, highest
// and last sample of each run of consecutive samples that fall into one column, in the
// order they occur. A polyline through them covers, column by column, the same rows as a
// polyline through every sample: inside a column the full path runs from the first
// point through all values between the lowest and the highest to the last, and the
// segments joining neighbouring columns are the same ones.
//
// xOf(i), columnOf(i) (the pixel column, floor of x) and valueOf(i) give sample i of
// first .. last (inclusive).
template <class XOf, class ColumnOf, class ValueOf>
void reduceToColumns(int64_t first, int64_t last, XOf xOf, ColumnOf columnOf, ValueOf valueOf,
                     std::vector<CurvePoint>& out) {
    out.clear();
    if (last < first) return;
    struct Kept {
        int64_t at;
        float value;
    };
    // 0 first, 1 lowest, 2 highest, 3 last (its value is looked up when the run ends)
    std::array<Kept, 4> run{};
    int64_t column = 0;
    auto flush = [&] {
        run[3].value = valueOf(run[3].at);
        std::array<Kept, 4> sorted = run;
        std::sort(sorted.begin(), sorted.end(), [](const Kept& a, const Kept& b) { return a.at < b.at; });
        for (size_t k = 0; k < sorted.size(); ++k)
            if (k == 0 || sorted[k].at != sorted[k - 1].at) out.push_back(CurvePoint{xOf(sorted[k].at), sorted[k].value});
    };
    for (int64_t i = first; i <= last; ++i) {
        const int64_t c = columnOf(i);
        const float value = valueOf(i);
        if (i == first || c != column) {
            if (i != first) flush();
            column = c;
            run.fill(Kept{i, value});
            continue;
        }
        if (value < run[1].value) run[1] = Kept{i, value};
        if (value > run[2].value) run[2] = Kept{i, value};
        run[3].at = i;
    }
    flush();
}

template <class XOf, class ValueOf>
void reduceToColumns(int64_t first, int64_t last, XOf xOf, ValueOf valueOf, std::vector<CurvePoint>& out) {
    reduceToColumns(
        first, last, xOf, [&xOf](int64_t i) { return static_cast<int64_t>(std::floor(xOf(i))); }, valueOf, out);
}

} // namespace kalto
