/*
 * Draws the brightness temperature chart as a ChartCanvas that listens to the live charts. A whole
 * redraw draws the temperature value axis, the time axis, the angle labels at the right edge and
 * the frame. It then draws every ring channel through one prepared CurveDrawer, with temperature
 * channels on the kelvin scale and the rest on the angle scale. An increment adds only the newest
 * sample of each channel to the kept picture. A left-button drag inside the plot shows a rubber
 * band and, on release, asks the live charts to zoom the temperature axis, emitting zoomed when
 * they did.
 */
#include "gui/datafiles/live/tbrtchart.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "datafiles/live/chart_texts.h"

namespace kalto {

TBrtChart::TBrtChart(LiveCharts& charts, QWidget* parent) : ChartCanvas(parent), charts_(charts) {
    setObjectName(QStringLiteral("BTChart"));
    setMinimumSize(300, 110);
    // Registered here and removed in the destructor, so the live charts never call back into a
    // destroyed chart.
    charts_.addListener(this);
}

TBrtChart::~TBrtChart() { charts_.removeListener(this); }

VerticalScale TBrtChart::temperatureScale() const {
    const TemperatureAxis axis = charts_.brtScale().axis();
    return liveVerticalScale(axis.bottom, axis.top, plotRect());
}

VerticalScale TBrtChart::angleScale() const {
    return liveVerticalScale(kAngleAxisBottom, kAngleAxisTop, plotRect());
}

QPen TBrtChart::channelPen(int channel, const QPainter& painter) const {
    return curvePen(brtCurveColour(channel, charts_.brt().receivers()), painter);
}

void TBrtChart::paintWhole(QPainter& painter, QSize size) {
    const QRectF plot = livePlotRect(size);
    const TemperatureAxis axis = charts_.brtScale().axis();
    const VerticalScale kelvin = liveVerticalScale(axis.bottom, axis.top, plot);
    const VerticalScale degrees = liveVerticalScale(kAngleAxisBottom, kAngleAxisTop, plot);

    const LinearTicks ticks = linearTicks(axis.bottom, axis.top);
    std::vector<QString> labels;
    for (double v : ticks.values) labels.push_back(QString::fromStdString(brtTickLabel(v, ticks.step)));
    drawValueAxis(painter, ticks.values, labels, kelvin, plot, QString());
    drawTimeAxis(painter, charts_.brtWindow(), size, plot);

    painter.setPen(QColor(130, 100, 60));
    const QFontMetrics metrics(painter.font());
    // On a low chart every second (or fourth) label is left out so that no two touch;
    // the labels stay inside the plot, where the time labels cannot cover them.
    const std::vector<int> angles = angleTicks();
    // Spacing comes from the first two angle ticks; with fewer than two ticks it is huge, so no
    // label is left out.
    const double spacing = angles.size() > 1 ? std::abs(degrees.yOf(angles[1]) - degrees.yOf(angles[0])) : 1e9;
    size_t every = 1;
    while (every < 4 && spacing * double(every) < metrics.height()) every *= 2;
    double freeAbove = plot.bottom() + metrics.height(); // labels run upwards from -90
    for (size_t i = 0; i < angles.size(); i += every) {
        // Each label is centred on its tick but kept fully inside the plot.
        const double top = std::clamp(degrees.yOf(angles[i]) - metrics.height() / 2.0, plot.top(),
                                      plot.bottom() - metrics.height());
        // A label whose box would reach into the last drawn label is skipped; freeAbove then moves
        // up to the top of each label drawn.
        if (top + metrics.height() > freeAbove) continue;
        // Labels occupy the 40 pixels at the plot's right edge, which is why the angle title is
        // inset by 44.
        painter.drawText(QRectF(plot.right() - 40, top, 36, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(angles[i]));
        freeAbove = top;
    }
    drawPlotFrame(painter, plot);

    const SampleRing& ring = charts_.brt().ring();
    // With no samples the axes and frame are still drawn, just without curves.
    if (ring.empty()) return;
    // Saving and restoring keeps the clip from reaching the titles, which renderImage draws with
    // this same painter afterwards.
    painter.save();
    painter.setClipRect(plot);
    drawer_.prepare(ring, charts_.brtWindow(), size.width());
    // The first 2·receivers ring channels are temperatures, and the channels after them are
    // angles.
    const int temperatures = 2 * charts_.brt().receivers();
    for (int c = 0; c < ring.channels(); ++c) {
        const VerticalScale& scale = c < temperatures ? kelvin : degrees;
        const float* values = ring.channelSlots(c);
        // The value is read from the channel's slot array through the drawer's slot mapping of the
        // sample index.
        drawer_.draw(painter, [this, values](int64_t i) { return values[drawer_.slot(i)]; }, scale,
                     channelPen(c, painter));
    }
    painter.restore();
}

void TBrtChart::paintTitles(QPainter& painter, QSize size) {
    const QRectF plot = livePlotRect(size);
    drawPlotTitle(painter, plot, QString::fromUtf8(kTemperatureTitle), Qt::AlignLeft, 3);
    // Left of the angle labels, which stand at the right edge.
    drawPlotTitle(painter, plot, QString::fromUtf8(kAngleTitle), Qt::AlignRight, 44);
}

void TBrtChart::paintNewest(QPainter& painter) {
    const SampleRing& ring = charts_.brt().ring();
    if (ring.empty()) return;
    const QRectF plot = plotRect();
    const TemperatureAxis axis = charts_.brtScale().axis();
    const VerticalScale kelvin = liveVerticalScale(axis.bottom, axis.top, plot);
    const VerticalScale degrees = angleScale();
    // No restore is needed because paintIncrement's painter ends right after this call.
    painter.setClipRect(plot);
    const int temperatures = 2 * charts_.brt().receivers();
    // Passing the newest index makes drawNewestSamples start one sample earlier, so each new
    // segment joins the line already in the picture.
    const int64_t newest = ring.size() - 1;
    for (int c = 0; c < ring.channels(); ++c)
        drawNewestSamples(
            painter, ring, newest, [&ring, c](int64_t i) { return ring.valueAt(c, i); }, charts_.brtWindow(),
            width(), c < temperatures ? kelvin : degrees, channelPen(c, painter));
}

void TBrtChart::brtChanged(bool whole) {
    // A whole change, such as a new window or scale, repaints everything; otherwise only the
    // newest samples are added.
    if (whole) redrawWhole();
    else paintIncrement([this](QPainter& p) { paintNewest(p); });
}

void TBrtChart::paintOverlay(QPainter& painter) {
    // The band is drawn only while a drag is in progress.
    if (!bandStart_) return;
    painter.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DashLine));
    painter.setBrush(QColor(80, 120, 220, 40));
    painter.drawRect(QRectF(*bandStart_, bandEnd_).normalized());
}

void TBrtChart::mousePressEvent(QMouseEvent* event) {
    // Only a left press inside the plot starts a band; other presses leave any drag state
    // untouched.
    if (event->button() != Qt::LeftButton || !plotRect().contains(event->position())) return;
    bandStart_ = event->position();
    bandEnd_ = event->position();
}

void TBrtChart::mouseMoveEvent(QMouseEvent* event) {
    if (!bandStart_) return;
    bandEnd_ = event->position();
    update();
}

void TBrtChart::mouseReleaseEvent(QMouseEvent* event) {
    if (!bandStart_ || event->button() != Qt::LeftButton) return;
    const QPointF start = *bandStart_;
    // The band is cleared before zooming, and update() removes it from the screen.
    bandStart_.reset();
    update();
    // The drag is passed in widget coordinates together with the temperature scale of the present
    // size, so the live charts can map it to kelvin.
    const DragRect drag{start.x(), start.y(), event->position().x(), event->position().y()};
    // zoomed is emitted only when a zoom really took place, which lets the monitor update its Zoom
    // Out button.
    if (charts_.zoomBrt(drag, temperatureScale()) == BrtChartScale::ZoomResult::Zoomed) emit zoomed();
}

} // namespace kalto
