/*
 * Draws the scan points handed to setPoints as a yellow line with a dot at each point, inside a
 * grey frame inset by the margin. The smallest and largest angle span the frame's width and the
 * smallest and largest value span its height, so the plot always fills the frame. Each new set of
 * points triggers a repaint.
 */
#include "gui/positioner/astronomy/tscanplot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kalto {

namespace {
constexpr int kMargin = 6;
constexpr int kMarkRadius = 2;
}

TScanPlot::TScanPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScanPlot"));
    setMinimumSize(320, 180);
    // The auto-filled black palette gives the plot its background without painting it in
    // paintEvent.
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));
}

void TScanPlot::setPoints(std::vector<astro::ScanPlotPoint> points) {
    points_ = std::move(points);
    update();
}

void TScanPlot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    p.setPen(Qt::darkGray);
    p.drawRect(area);
    if (points_.empty()) return;
    const auto [xMin, xMax] = std::minmax_element(points_.begin(), points_.end(),
                                                  [](const auto& a, const auto& b) { return a.angle < b.angle; });
    const auto [yMin, yMax] = std::minmax_element(points_.begin(), points_.end(),
                                                  [](const auto& a, const auto& b) { return a.value < b.value; });
    // The span floor of 1e-3 keeps the division finite when all points share one angle or one
    // value. For example, a single point at angle 2.0 gives xSpan 0.001 and x0 2.0, so it lands on
    // the frame's left edge.
    const double x0 = xMin->angle, xSpan = std::max(1e-3f, xMax->angle - xMin->angle);
    const double y0 = yMin->value, ySpan = std::max(1e-3f, yMax->value - yMin->value);
    // The angle grows to the right and the value grows upward from the bottom edge, because screen
    // y grows downward.
    auto at = [&](const astro::ScanPlotPoint& s) {
        return QPointF(area.left() + (s.angle - x0) / xSpan * area.width(),
                       area.bottom() - (s.value - y0) / ySpan * area.height());
    };
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath line;
    // Points are joined in the order given, not sorted by angle, so a scan that runs back and
    // forth draws back over itself.
    line.moveTo(at(points_.front()));
    for (const auto& s : points_) line.lineTo(at(s));
    p.setPen(QPen(Qt::yellow, 1));
    p.drawPath(line);
    p.setBrush(Qt::yellow);
    for (const auto& s : points_) p.drawEllipse(at(s), kMarkRadius, kMarkRadius);
}

} // namespace kalto
