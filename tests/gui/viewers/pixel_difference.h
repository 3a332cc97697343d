#pragma once
// How many pixels two pictures differ in; -1 when they are not of one size and format.
#include <QImage>

namespace kalto::test {

inline int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format()) return -1;
    int n = 0;
    for (int row = 0; row < a.height(); ++row)
        for (int col = 0; col < a.width(); ++col) n += a.pixel(col, row) != b.pixel(col, row);
    return n;
}

} // namespace kalto::test
