/*
 * Implements the drawing shared by the live charts: the plot rectangle, the curve colours,
 * cosmetic curve strokes, the frame, the time and value axes, plot titles and CurveDrawer's
 * preparation for each picture. A chart takes livePlotRect, draws its axes and frame, and then
 * prepares one CurveDrawer for the time window. It draws each channel through that drawer, and the
 * drawer reduces every run of samples between pauses to pixel columns.
 */
#include "gui/datafiles/live/live_chart_painting.h"

#include <QFontMetrics>
#include <array>
#include <cmath>

#include "datafiles/live/chart_texts.h"

namespace kalto {

QRectF livePlotRect(QSize size) {
    // The bottom stays at least one pixel below the top, so a very low widget still gets a plot of
    // positive height: a height of 20 gives 20 − 18 = 2, raised to 7.
    const double bottom = std::max<double>(kLivePlotTop + 1, size.height() - kLiveTimeBand);
    return QRectF(QPointF(kChartLeftMargin, kLivePlotTop), QPointF(size.width(), bottom));
}

VerticalScale liveVerticalScale(double bottom, double top, const QRectF& plot) {
    return VerticalScale{bottom, top, plot.top(), plot.bottom()};
}

QColor channelColour(int index) {
    static const std::array<QColor, 16> colours{
        QColor(0, 90, 200),   QColor(220, 40, 40),  QColor(0, 150, 60),   QColor(230, 130, 0),
        QColor(130, 50, 180), QColor(0, 160, 170),  QColor(180, 60, 120), QColor(120, 120, 0),
        QColor(60, 130, 255), QColor(255, 100, 90), QColor(80, 200, 110), QColor(250, 180, 40),
        QColor(170, 110, 230), QColor(50, 200, 210), QColor(230, 110, 170), QColor(170, 170, 40)};
    // Indices wrap around the 16 colours, so channel 16 shares the colour of channel 0.
    return colours[static_cast<size_t>(index) % colours.size()];
}

QColor brtCurveColour(int channel, int receivers) {
    // The two curves after the 2·receivers temperature channels are elevation and azimuth, with
    // fixed colours: with 4 receivers these are channels 8 and 9.
    if (channel == 2 * receivers) return QColor(90, 90, 90);
    if (channel == 2 * receivers + 1) return QColor(150, 100, 40);
    return channelColour(channel);
}

QPen curvePen(const QColor& colour, const QPainter&) {
    QPen pen(colour, 1.0);
    pen.setCosmetic(true);
    return pen;
}

void strokePolyline(QPainter& painter, const QPointF* points, int count) {
    if (count <= 0) return;
    // A painter with no device counts as ratio 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // At ratio 2 the second pass is shifted by 0.5 logical pixels, which is one device pixel right
    // and down.
    const int passes = ratio >= 1.5 ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        if (pass == 1) painter.translate(1.0 / ratio, 1.0 / ratio);
        // A run of a single sample is drawn as a point, so it still shows.
        if (count == 1) painter.drawPoint(points[0]);
        else painter.drawPolyline(points, count);
        if (pass == 1) painter.translate(-1.0 / ratio, -1.0 / ratio);
    }
}

void drawPlotFrame(QPainter& painter, const QRectF& plot) {
    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.setBrush(Qt::NoBrush);
    // The plot's right edge equals the widget width, so the frame is pulled in by one pixel to
    // keep its right line on the surface.
    painter.drawRect(plot.adjusted(0, 0, -1, 0));
}

void drawTimeAxis(QPainter& painter, const TimeWindow& window, QSize size, const QRectF& plot) {
    const QFontMetrics metrics(painter.font());
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    painter.setPen(QPen(QColor(225, 225, 225), 0));
    // Ticks are asked for at least a label width plus 24 pixels apart.
    const std::vector<int64_t> ticks = timeTicks(window, size.width(), labelWidth + 24);
    for (int64_t t : ticks) {
        const double x = window.xOf(static_cast<double>(t), size.width());
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    painter.setPen(Qt::black);
    double freeFrom = 0.0; // labels pushed inside the chart at its ends must not overlap
    for (int64_t t : ticks) {
        const double x = window.xOf(static_cast<double>(t), size.width());
        const QString label = QString::fromStdString(chartTimeText(static_cast<double>(t)));
        // A label is centred on its tick but kept from starting left of the plot or running past
        // the right edge. A label that would then overlap the one before it is skipped.
        const double left = std::clamp(x - labelWidth / 2.0, plot.left(), size.width() - labelWidth - 1.0);
        if (left < freeFrom) continue;
        painter.drawText(QRectF(left, plot.bottom() + 1, labelWidth + 2, kLiveTimeBand - 1),
                         Qt::AlignLeft | Qt::AlignVCenter, label);
        // The next label must start at least 6 pixels after this one ends.
        freeFrom = left + labelWidth + 6;
    }
}

void drawPlotTitle(QPainter& painter, const QRectF& plot, const QString& title, Qt::Alignment side, double inset) {
    const QFontMetrics metrics(painter.font());
    const double width = metrics.horizontalAdvance(title) + 6;
    const double left = side & Qt::AlignRight ? plot.right() - width - inset : plot.left() + inset;
    const QRectF box(left, plot.top() + 2, width, metrics.height());
    // The nearly opaque white box keeps curves beneath the title from blurring its text.
    painter.fillRect(box, QColor(255, 255, 255, 220));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(box, Qt::AlignCenter, title);
}

void drawValueAxis(QPainter& painter, const std::vector<double>& ticks, const std::vector<QString>& labels,
                   const VerticalScale& scale, const QRectF& plot, const QString& title) {
    const QFontMetrics metrics(painter.font());
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double y = scale.yOf(ticks[i]);
        // Ticks more than half a pixel outside the plot get neither a grid line nor a label.
        if (y < plot.top() - 0.5 || y > plot.bottom() + 0.5) continue;
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        // The label is centred on its line but clamped so it neither leaves the top of the widget
        // nor reaches far below the plot.
        const double top = std::clamp(y - metrics.height() / 2.0, 0.0, plot.bottom() - metrics.height() / 2.0);
        painter.drawText(QRectF(0, top, plot.left() - 4, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         labels[i]);
    }
    if (!title.isEmpty()) drawPlotTitle(painter, plot, title, Qt::AlignLeft, 3);
}

void CurveDrawer::prepare(const SampleRing& ring, const TimeWindow& window, int width) {
    // first_ is the last sample before the window when there is one, so the curve enters from the
    // left edge instead of starting inside the plot.
    const int64_t inside = ring.firstAtOrAfter(static_cast<double>(window.start));
    first_ = inside > 0 ? inside - 1 : 0;
    // last_ is the last sample at or before the window end, and last_ < first_ means there is
    // nothing to draw.
    last_ = ring.firstAfter(static_cast<double>(window.end)) - 1;
    // The ring slot of first_ is the base from which slot() counts on without a division.
    firstSlot_ = ring.empty() ? 0 : ring.slotOf(first_);
    xs_.clear();
    columns_.clear();
    pauses_.clear();
    const auto timeAt = [&ring](int64_t i) { return ring.timeAt(i); };
    for (int64_t i = first_; i <= last_; ++i) {
        // Only samples after the first can begin a new line, and each recorded index splits draw()
        // into separate polylines.
        if (i > first_ && startsNewLine(int64_t{0}, i, timeAt)) pauses_.push_back(i);
        const double x = window.xOf(ring.timeAt(i), width);
        xs_.push_back(x);
        // Far outside the plot all samples may share one column; they are clipped anyway.
        columns_.push_back(static_cast<int32_t>(std::clamp(std::floor(x), -1.0e6, 1.0e6)));
    }
}

} // namespace kalto
