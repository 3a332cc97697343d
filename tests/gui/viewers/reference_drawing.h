#pragma once
// The pictures the viewer charts must show, drawn the slow way: every record of the
// view read from the file bytes, every point drawn by the drawing rule, no index and no
// reduction.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <vector>

#include "gui/viewers/chart_painting.h"
#include "viewers/curve_drawing.h"

namespace kalto::test {

struct PointSeries {
    int curve;
    std::vector<double> times;  // every point, in file order
    std::vector<float> values;
};

inline void drawEveryPoint(QPainter& p, const ChartGeometry& g, const LinearMap& x, const LinearMap& y,
                           const std::vector<PointSeries>& series, std::function<QColor(int)> colourOf) {
    PainterCurveSink sink(p, std::move(colourOf));
    const PlotClip clip = plotClipOf(g);
    for (const PointSeries& s : series) {
        sink.beginCurve(s.curve);
        bool have = false;
        int64_t lastColumn = 0;
        double lastY = 0;
        for (size_t i = 0; i < s.times.size(); ++i) {
            const int64_t column = columnOf(x(s.times[i]));
            const double row = y(s.values[i]);
            if (!std::isfinite(row)) {
                have = false;
                continue;
            }
            if (have) {
                if (column == lastColumn) drawSpan(column, lastY, row, clip, sink);
                else drawSegment(lastColumn, lastY, column, row, clip, sink);
            }
            have = true;
            lastColumn = column;
            lastY = row;
        }
    }
}

} // namespace kalto::test
