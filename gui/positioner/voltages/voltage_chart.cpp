/*
 * Draws the monitor's stored samples as the traces that tracesOf picks for one receiver, over the
 * time and value window held in view_. A whole redraw paints the axes, the traces clipped to the
 * plot, and the frame; appendNewest adds only the last segment of each trace, unless scrollToShow
 * moves the window, which forces a whole redraw. Mouse input runs three states: cursor mode emits
 * the value under a horizontal line, a double click arms move mode whose next left press emits the
 * moved view, and otherwise a left drag draws a rubber band whose release emits the zoomed view.
 * The chart never applies the views it emits; view_ changes only through showView.
 */
#include "gui/positioner/voltages/voltage_chart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "gui/datafiles/live/live_chart_painting.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto {

namespace {
// The plot lies right of the left margin and is kept at least one pixel each way, so clipping to
// it never gives an empty or negative rectangle.
QRectF plotRectOf(const ChartGeometry& g) {
    return QRectF(g.leftMargin, 0, std::max(1, g.plotWidth()), std::max(1, g.plotHeight()));
}

// Unpacks 0xRRGGBB and ignores any bits above 24; for example 0x3366CC gives (51, 102, 204).
QColor colourOf(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The first sample at or after `seconds` (times grow with the index).
int firstSampleFrom(const VoltageMonitor& m, double seconds) {
    // Binary search over the sample times: an empty store or a time before every sample gives 0,
    // and a time after every sample gives samples(). With times 0, 1, 2, 3 and seconds 1.5 the
    // search ends at index 2.
    int lo = 0, hi = m.samples();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (m.time(mid) < seconds) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}
} // namespace

VoltageChart::VoltageChart(const VoltageMonitor& monitor, QWidget* parent) : ChartCanvas(parent), monitor_(monitor) {
    setMinimumSize(300, 200);
}

void VoltageChart::setReceiver(int receiver, int receivers) {
    // Nothing is repainted here; the new receiver appears at the next whole redraw.
    receivers_ = std::clamp(receivers, 1, kMonitorMaxReceivers);
    receiver_ = std::clamp(receiver, 0, receivers_ - 1);
}

void VoltageChart::showView(const MonitorView& view) {
    view_ = view;
    redrawWhole();
}

QPointF VoltageChart::pointOf(const ChartGeometry& g, int trace, int sample) const {
    // `trace` must be below the number of traces tracesOf returns, because operator[] does no
    // bounds check.
    const Trace t = tracesOf(receiver_, receivers_)[static_cast<size_t>(trace)];
    return QPointF(g.leftMargin + plotX(view_, g, monitor_.time(sample)),
                   plotY(view_, g, monitor_.value(t.channel, sample) * scaleFactor(t.quantity)));
}

void VoltageChart::appendNewest() {
    const int newest = monitor_.samples() - 1;
    // An empty store has no newest sample to draw.
    if (newest < 0) return;
    const ChartGeometry g = geometry();
    if (scrollToShow(view_, g, monitor_.time(newest))) {
        redrawWhole();
        return;
    }
    paintIncrement([&](QPainter& painter) {
        painter.setClipRect(plotRectOf(g));
        const auto traces = tracesOf(receiver_, receivers_);
        for (size_t t = 0; t < traces.size(); ++t) {
            painter.setPen(curvePen(colourOf(traces[t].rgb), painter));
            // For the very first sample both points are sample 0 and only one point is stroked;
            // after that the segment runs from the previous sample to the newest one.
            QPointF points[2] = {pointOf(g, static_cast<int>(t), std::max(0, newest - 1)),
                                 pointOf(g, static_cast<int>(t), newest)};
            strokePolyline(painter, points, newest > 0 ? 2 : 1);
        }
    });
}

void VoltageChart::paintWhole(QPainter& painter, QSize size) {
    // The geometry comes from the size being painted rather than the widget's, so the picture
    // matches the surface it is drawn on.
    const ChartGeometry g{size.width(), size.height()};
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    drawAxes(painter, g);
    // The plot clip covers only the traces, so axis labels outside the plot are not cut. The frame
    // is drawn last, over the curve ends.
    painter.save();
    painter.setClipRect(plotRectOf(g));
    drawTraces(painter, g);
    painter.restore();
    drawPlotFrame(painter, plotRectOf(g));
}

void VoltageChart::drawAxes(QPainter& painter, const ChartGeometry& g) {
    const QRectF plot = plotRectOf(g);
    const QFontMetrics metrics(painter.font());
    const QPen grid(QColor(225, 225, 225), 0);
    // Vertical axis in volts (scaled units / 1000).
    const auto values = ticksFrom(view_.offset, view_.verticalSpan, verticalTickStep(view_.verticalSpan));
    for (int32_t v : values) {
        const double y = plotY(view_, g, v);
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        // The labels of ticks at the plot's top stay inside the picture (they were cut).
        const double top = std::clamp(y - metrics.height() / 2.0, 0.0, std::max(0.0, g.height - metrics.height() * 1.0));
        painter.drawText(QRectF(0, top, g.leftMargin - 4, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(verticalTickLabel(v)));
    }
    // Time axis: elapsed time of the recording.
    const auto times = ticksFrom(view_.start, view_.span, timeTickStep(view_.span));
    // A time label that would start before this point is skipped, so crowded ticks still get grid
    // lines but not overlapping text.
    double labelsEnd = 0; // right end of the last time label written
    for (int32_t t : times) {
        const double x = plot.left() + plotX(view_, g, t);
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        const QString label = QString::fromStdString(timeTickLabel(t));
        const double w = metrics.horizontalAdvance(label) + 4;
        // Not under the lowest value label left of the plot, and never onto its neighbour.
        const double left = std::clamp(x - w / 2, plot.left(), std::max(plot.left(), g.width - w));
        if (left < labelsEnd) continue;
        painter.drawText(QRectF(left, plot.bottom() + 1, w, metrics.height()), Qt::AlignCenter, label);
        labelsEnd = left + w;
    }
    painter.setPen(Qt::black);
    painter.drawText(QRectF(plot.left(), plot.bottom() + metrics.height(), plot.width(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Time"));
    drawPlotTitle(painter, plot, QStringLiteral("Channel Voltage [V]"), Qt::AlignLeft, 4);
}

void VoltageChart::drawTraces(QPainter& painter, const ChartGeometry& g) {
    if (monitor_.samples() == 0) return;
    // The samples in the window and one on either side, so the curves run to the edges.
    const int first = std::max(0, firstSampleFrom(monitor_, view_.start) - 1);
    const int last = std::min(monitor_.samples() - 1, firstSampleFrom(monitor_, view_.start + view_.span));
    const auto traces = tracesOf(receiver_, receivers_);
    std::vector<QPointF> points;
    for (const Trace& t : traces) {
        const double factor = scaleFactor(t.quantity);
        // reduced_ is reused across traces and redraws, which keeps its allocation. Values are
        // reduced unscaled and multiplied by the trace's factor afterwards.
        reduceToColumns(
            first, last,
            [&](int64_t i) { return g.leftMargin + plotX(view_, g, monitor_.time(static_cast<int>(i))); },
            [&](int64_t i) { return monitor_.value(t.channel, static_cast<int>(i)); }, reduced_);
        points.clear();
        for (const CurvePoint& p : reduced_) points.emplace_back(p.x, plotY(view_, g, p.value * factor));
        painter.setPen(curvePen(colourOf(t.rgb), painter));
        strokePolyline(painter, points.data(), static_cast<int>(points.size()));
    }
}

void VoltageChart::paintOverlay(QPainter& painter) {
    if (banding_) {
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // The rectangle is normalised so a drag up or to the left draws the same box.
        painter.drawRect(QRect(bandFrom_, bandTo_).normalized());
    }
    // No line is drawn until a mouse move has set cursorY_.
    if (cursorMode_ && cursorY_ >= 0) {
        painter.setPen(QPen(Qt::black, 0));
        painter.drawLine(geometry().leftMargin, cursorY_, width(), cursorY_);
    }
}

void VoltageChart::setCursorMode(bool on) {
    cursorMode_ = on;
    // Mouse tracking delivers moves without a pressed button, so the line follows the mouse;
    // resetting cursorY_ hides it until the first move.
    cursorY_ = -1;
    setMouseTracking(on);
    if (on) setCursor(Qt::SplitVCursor);
    else unsetCursor();
    update();
}

void VoltageChart::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const ChartGeometry g = geometry();
    if (cursorMode_) {
        // In cursor mode a right press ends the mode and a left press does nothing.
        if (event->button() == Qt::RightButton) setCursorMode(false);
        return;
    }
    if (event->button() != Qt::LeftButton || !g.insidePlot({p.x(), p.y()})) return;
    if (moveMode_) {
        moveMode_ = false;
        unsetCursor();
        // Both points are passed in plot coordinates (x less the left margin), and move mode ends
        // after this single press.
        emit moved(movedBy(view_, g, moveFrom_.x() - g.leftMargin, moveFrom_.y(), p.x() - g.leftMargin, p.y()));
        return;
    }
    banding_ = true;
    bandFrom_ = bandTo_ = p;
}

void VoltageChart::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (cursorMode_) {
        const ChartGeometry g = geometry();
        // The line is held inside the plot rows even when the mouse leaves them.
        cursorY_ = std::clamp(p.y(), 0, g.plotHeight() - 1);
        emit cursorValue(scaledAtY(view_, g, cursorY_));
        update();
        return;
    }
    if (!banding_) return;
    bandTo_ = p;
    update();
}

void VoltageChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!banding_ || event->button() != Qt::LeftButton) return;
    banding_ = false;
    bandTo_ = event->position().toPoint();
    update();
    const ChartGeometry g = geometry();
    // The band corners are in plot coordinates. Nothing is emitted on an empty store, or when
    // zoomedTo returns no view.
    const RubberBand band{double(bandFrom_.x() - g.leftMargin), double(bandFrom_.y()), double(bandTo_.x() - g.leftMargin),
                          double(bandTo_.y())};
    if (monitor_.samples() == 0) return;
    if (const auto z = zoomedTo(view_, g, band)) emit zoomed(*z);
}

void VoltageChart::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (cursorMode_ || event->button() != Qt::LeftButton || !geometry().insidePlot({p.x(), p.y()})) return;
    // The double click clears any band still open and arms move mode, which the next left press
    // inside the plot completes.
    banding_ = false;
    moveMode_ = true;
    moveFrom_ = p;
    setCursor(Qt::SizeAllCursor);
}

} // namespace kalto
