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
// xOf(i) and valueOf(i) give sample i of first .. last (inclusive).
template <class XOf, class ValueOf>
void reduceToColumns(int64_t first, int64_t last, XOf xOf, ValueOf valueOf, std::vector<CurvePoint>& out) {
    out.clear();
    if (last < first) return;
    struct Kept {
        int64_t at;
        CurvePoint point;
    };
    // 0 first, 1 lowest, 2 highest, 3 last
    std::array<Kept, 4> run{};
    int64_t column = 0;
    auto flush = [&out, &run] {
        std::array<Kept, 4> sorted = run;
        std::sort(sorted.begin(), sorted.end(), [](const Kept& a, const Kept& b) { return a.at < b.at; });
        for (size_t k = 0; k < sorted.size(); ++k)
            if (k == 0 || sorted[k].at != sorted[k - 1].at) out.push_back(sorted[k].point);
    };
    for (int64_t i = first; i <= last; ++i) {
        const CurvePoint p{xOf(i), valueOf(i)};
        const int64_t c = static_cast<int64_t>(std::floor(p.x));
        if (i == first || c != column) {
            if (i != first) flush();
            column = c;
            run.fill(Kept{i, p});
            continue;
        }
        if (p.value < run[1].point.value) run[1] = Kept{i, p};
        if (p.value > run[2].point.value) run[2] = Kept{i, p};
        run[3] = Kept{i, p};
    }
    flush();
}

} // namespace kalto
