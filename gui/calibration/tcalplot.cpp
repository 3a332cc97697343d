/*
 * TCalPlot draws the inspection's current view into the canvas's whole-picture buffer: frame,
 * value grid, time grid, then the series. paintOverlay adds only the rubber band. A left press
 * inside the plot starts the band, moves stretch it, and release hands both corners to
 * CalInspection::zoom. The buffer is redrawn only when that call reports a zoom. TCalStatusStrip
 * borrows the plot's area so its marks share the plot's x positions, and a click asks the
 * inspection which record lies under it.
 */
#include "gui/calibration/tcalplot.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "calibration/plot_ticks.h"

namespace kalto {

namespace {
const QColor kSuccess(0, 170, 0);
const QColor kFailed(220, 0, 0);

// Neighbouring time labels stay apart by the widest label either format writes and a
// gap of two characters.
double timeLabelSpacing(const QFontMetrics& metrics) {
    const int widest = std::max(metrics.horizontalAdvance(QStringLiteral("00.00. 00:00")),
                                metrics.horizontalAdvance(QStringLiteral("00.00.0000")));
    return widest + 2.0 * metrics.averageCharWidth();
}
} // namespace

// Mouse tracking makes moves arrive without a held button, so cursorMoved feeds the readout during
// plain hovering.
TCalPlot::TCalPlot(CalInspection& inspection, QWidget* parent) : ChartCanvas(parent), inspection_(inspection) {
    setObjectName(QStringLiteral("TipPB"));
    setMinimumSize(400, 220);
    setMouseTracking(true);
}

void TCalPlot::paintWhole(QPainter& painter, QSize size) {
    const CalPlotArea a{static_cast<double>(size.width()), static_cast<double>(size.height())};
    const QRectF plot(QPointF(a.left(), a.top()), QPointF(a.right(), a.bottom()));
    const QFontMetrics metrics(painter.font());
    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.drawRect(plot);
    // The frame is always drawn; with no records or a plot of zero size nothing else is.
    if (inspection_.recordCount() == 0 || plot.width() <= 0 || plot.height() <= 0) return;
    const CalView& v = inspection_.view();

    // Value labels are right-aligned in the left margin, ending 4 pixels before the plot.
    const PlotTicks values = niceTicks(v.v0, v.v1, 5);
    for (double value : values.values) {
        const double y = v.yOf(value, a);
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - metrics.height() / 2.0, a.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(tickLabel(value, values.decimals)));
    }
    double labelsEnd = 0; // right end of the last time label written
    for (const TimeTick& tick : calTimeTicks(v.t0, v.t1, plot.width(), timeLabelSpacing(metrics))) {
        const double x = v.xOf(static_cast<double>(tick.time), a);
        painter.setPen(QPen(QColor(225, 225, 225), 0));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(Qt::black);
        const QString label = QString::fromStdString(tick.label);
        const double w = metrics.horizontalAdvance(label) + 2;
        // A label under a tick at the edge of the plot is moved inwards (not cut, and not
        // under the lowest value label), and is left out when that would bring it onto
        // its neighbour.
        const double left = std::clamp(x - w / 2, plot.left(), std::max(plot.left(), size.width() - w));
        // Labels run left to right, so a label starting before the last one's end is dropped: one
        // drawn at 100 with width 80 ends at 180, and a next label at 170 is skipped.
        if (left < labelsEnd) continue;
        painter.drawText(QRectF(left, plot.bottom() + 2, w, a.kBottom - 2), Qt::AlignHCenter | Qt::AlignTop, label);
        labelsEnd = left + w;
    }

    // Clipping keeps points outside the zoomed view out of the margins; restore also drops the
    // brush before the frame is drawn again.
    painter.save();
    painter.setClipRect(plot);
    const std::vector<CalPlotPoint> series = inspection_.series();
    std::vector<QPointF> points;
    for (const CalPlotPoint& p : series) points.emplace_back(v.xOf(p.time, a), v.yOf(p.value, a));
    QPen line(QColor(0, 90, 200), 1.0);
    // A cosmetic pen stays one pixel wide whatever the painter's transform.
    line.setCosmetic(true);
    painter.setPen(line);
    // A line needs two points, but a single point is still drawn as a dot.
    if (points.size() > 1) painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    painter.setBrush(QColor(0, 90, 200));
    for (const QPointF& p : points) painter.drawEllipse(p, 2.5, 2.5);
    painter.restore();
}

void TCalPlot::paintOverlay(QPainter& painter) {
    if (!bandStart_) return;
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DashLine));
    painter.setBrush(QColor(80, 120, 220, 40));
    // normalized lets the band be dragged up or left as well as down and right.
    painter.drawRect(QRectF(*bandStart_, bandEnd_).normalized());
}

void TCalPlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPointF p = event->position();
    // A press outside the plot area starts no band.
    if (!area().contains(p.x(), p.y())) return;
    bandStart_ = p;
    bandEnd_ = p;
}

void TCalPlot::mouseMoveEvent(QMouseEvent* event) {
    emit cursorMoved(event->position());
    if (!bandStart_) return;
    bandEnd_ = event->position();
    update();
}

void TCalPlot::mouseReleaseEvent(QMouseEvent* event) {
    if (!bandStart_ || event->button() != Qt::LeftButton) return;
    const QPointF start = *bandStart_;
    // The band is cleared first so the overlay disappears whether or not the zoom takes effect.
    bandStart_.reset();
    update();
    const QPointF end = event->position();
    // zoom reports whether the view changed; only then is the buffer redrawn and zoomed emitted.
    if (inspection_.zoom(start.x(), start.y(), end.x(), end.y(), area())) {
        redrawWhole();
        emit zoomed();
    }
}

void TCalPlot::leaveEvent(QEvent*) { emit cursorLeft(); }

TCalStatusStrip::TCalStatusStrip(CalInspection& inspection, const TCalPlot& plot, QWidget* parent)
    : QWidget(parent), inspection_(inspection), plot_(plot) {
    setObjectName(QStringLiteral("TipStatPB"));
    setFixedHeight(18);
    setCursor(Qt::PointingHandCursor);
}

void TCalStatusStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(245, 245, 245));
    const CalPlotArea a = plot_.area();
    // Marks are clipped to the plot's horizontal span, as they are placed with the plot's x scale.
    painter.setClipRect(QRectF(a.left(), 0, a.right() - a.left(), height()));
    for (const CalStatusMark& m : inspection_.statusMarks(a)) {
        painter.setPen(Qt::NoPen);
        // Every status other than success is drawn red.
        painter.setBrush(m.status == kSkyTipSuccess ? kSuccess : kFailed);
        painter.drawRect(QRectF(m.x - 2, 2, 4, height() - 4));
    }
}

void TCalStatusStrip::mousePressEvent(QMouseEvent* event) {
    // Only a click on a mark emits; elsewhere markAt gives nothing.
    if (const auto record = inspection_.markAt(event->position().x(), plot_.area())) emit markClicked(*record);
}

} // namespace kalto
