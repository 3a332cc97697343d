#pragma once
// QPainter side of the viewer charts: the curve and strip sinks that turn the core's
// primitives into pixels, and the axes, grids and labels.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <functional>
#include <vector>

#include "viewers/axis_rules.h"
#include "viewers/curve_drawing.h"
#include "viewers/viewer_texts.h"

namespace kalto {

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Spans are whole-pixel fills and segments anti-aliased lines of one pixel, in the
// colour the curve number maps to. A curve is painted in two calls when the next one
// begins or at finish(): its spans, then its segments. That is the picture of painting
// them in the order given: a span covers its pixels opaquely, and an anti-aliased edge
// of the curve's own colour over that colour leaves it unchanged, so whether a segment
// touches a span's pixel before or after the span, the pixel ends in the curve's colour;
// the segments keep their order among themselves. The curves are painted with the clip
// and anti-aliasing the painter had when the sink was made, also when the sink is
// finished or destroyed after the painter moved on.
class PainterCurveSink final : public CurveSink {
public:
    PainterCurveSink(QPainter& painter, std::function<QColor(int)> colourOf);
    ~PainterCurveSink() override;
    PainterCurveSink(const PainterCurveSink&) = delete;
    PainterCurveSink& operator=(const PainterCurveSink&) = delete;
    void beginCurve(int curve) override;
    void span(int column, int row0, int row1) override;
    void segment(double x0, double y0, double x1, double y1) override;
    // Paints what the current curve has gathered.
    void finish();

private:
    QImage* directTarget(QRect& bounds) const;
    bool setSpanPixels();

    QPainter& painter_;
    std::function<QColor(int)> colourOf_;
    bool clipped_;
    QRegion clip_;
    bool antialiased_;
    QColor colour_;
    std::vector<QRect> spans_;
    std::vector<QLineF> segments_;
};

class PainterStripSink final : public StripSink {
public:
    PainterStripSink(QPainter& painter, int top, int height) : painter_(painter), top_(top), height_(height) {}
    void fill(int column0, int column1, bool raining) override;

private:
    QPainter& painter_;
    int top_;
    int height_;
};

// A chart image: white, the axis lines left of and under the plot.
QImage blankChart(const ChartGeometry& g);
// Curves are drawn anti-aliased and clipped to the plot between these two.
void beginPlot(QPainter& p, const ChartGeometry& g);
void endPlot(QPainter& p);

// Dotted grid lines across the plot, drawn before the curves.
void drawValueGrid(QPainter& p, const ChartGeometry& g, const std::vector<double>& ticks, double bottom, double top);
void drawTimeGrid(QPainter& p, const ChartGeometry& g, const TimeTicks& ticks, double start, double end);

// Value labels left of the plot and the title written upwards along the left edge.
using TickLabel = std::function<QString(double)>;
TickLabel floatLabel(const char* format);   // "%6.1f", "%4.0f", "%5.3f"
TickLabel integerLabel(const char* format); // "%d"
void drawValueLabels(QPainter& p, const ChartGeometry& g, const std::vector<double>& ticks, double bottom,
                     double top, const TickLabel& label, const char* title);
// Time labels in the bottom margin: rows "Ti:" and "Da:" with each tick's time and date.
void drawTimeLabels(QPainter& p, const ChartGeometry& g, const TimeTicks& ticks, double start, double end);

} // namespace kalto
