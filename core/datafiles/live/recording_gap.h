#pragma once
#include <cstdint>

namespace kalto {

// A pause in the samples (a halted measurement, a lost link) is left open in the live
// charts instead of being bridged by a straight line. Two neighbouring samples are
// apart by a pause when their distance is more than kPauseFactor times the distance of
// the two samples before them; with fewer than three samples there is no pause.
constexpr double kPauseFactor = 3.0;
bool isPause(double beforePrevious, double previous, double next);

// Whether the sample `index` of a series of times starts a new line: the series is read
// through `timeAt(index)`, indices from `first` on.
template <class TimeAt>
bool startsNewLine(int64_t first, int64_t index, TimeAt timeAt) {
    return index >= first + 2 && isPause(timeAt(index - 2), timeAt(index - 1), timeAt(index));
}

} // namespace kalto
