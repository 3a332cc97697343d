/*
 * Draws one housekeeping chart and the row that holds all of them. THkdChart registers itself with
 * LiveCharts when built and unregisters when destroyed. Its hkdChanged either repaints the whole
 * picture through paintWhole or adds only the newest samples through paintIncrement. Both paths
 * take the axis for which_ from charts_.hkdCharts(), the series positions from hkdChartSeries and
 * the pens from seriesPen. THkdMonitor builds one THkdChart per HkdChart value and places them
 * side by side in one horizontal row inside a group box.
 */
#include "gui/datafiles/live/thkdchart.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kalto {

THkdChart::THkdChart(LiveCharts& charts, HkdChart which, QWidget* parent)
    : ChartCanvas(parent), charts_(charts), which_(which) {
    // The enum value indexes kHkdCharts, so which must lie below that table's size.
    setObjectName(QString::fromLatin1(kHkdCharts[static_cast<size_t>(which)].title));
    setMinimumSize(200, 80);
    // The destructor removes this registration again, so the listener entry lives exactly as long
    // as the chart.
    charts_.addListener(this);
}

THkdChart::~THkdChart() { charts_.removeListener(this); }

// The scale is built from the widget's current size, so the incremental drawing maps values the
// same way paintWhole does for that size.
VerticalScale THkdChart::valueScale() const {
    const ValueAxis& axis = charts_.hkdCharts().axis(which_);
    return liveVerticalScale(axis.low, axis.high, plotRect());
}

// Environment temperature and pressure have fixed colours. Any other position is a receiver
// temperature or stability, and the receiver number is counted from the first position of its own
// block.
QPen THkdChart::seriesPen(int position, const QPainter& painter) const {
    const HkdLayout layout = charts_.hkd().layout();
    if (position == layout.environmentTemperature()) return curvePen(Qt::black, painter);
    if (position == layout.pressure()) return curvePen(QColor(0, 90, 200), painter);
    // Example: with receiverTemperature(0) = 2 and receiverStability(0) = 8, position 10 gives
    // receiver 2 and colour channelColour(4). The polarisation-difference chart also uses
    // channelColour(2 * receiver), so a receiver keeps one colour across charts.
    const int receiver = position < layout.receiverStability(0) ? position - layout.receiverTemperature(0)
                                                                : position - layout.receiverStability(0);
    return curvePen(channelColour(2 * receiver), painter);
}

// Axes, ticks and frame are drawn even when no sample exists yet.
void THkdChart::paintWhole(QPainter& painter, QSize size) {
    const QRectF plot = livePlotRect(size);
    const ValueAxis& axis = charts_.hkdCharts().axis(which_);
    const VerticalScale scale = liveVerticalScale(axis.low, axis.high, plot);
    const std::vector<double> ticks = axis.ticks();
    std::vector<QString> labels;
    for (double t : ticks) labels.push_back(QString::fromStdString(hkdTickLabel(t, axis.step)));
    drawValueAxis(painter, ticks, labels, scale, plot, QString());
    drawTimeAxis(painter, charts_.hkdCharts().window(), size, plot);
    drawPlotFrame(painter, plot);

    const SampleRing& ring = charts_.hkd().ring();
    if (ring.empty()) return;
    // The clip keeps curves off the axes. save and restore undo it for whatever paints after this.
    painter.save();
    painter.setClipRect(plot);
    // The drawer is prepared once per picture. Each series then maps a sample index to its slot in
    // the channel's storage through drawer_.slot.
    drawer_.prepare(ring, charts_.hkdCharts().window(), size.width());
    for (int s : hkdChartSeries(which_, charts_.hkd().layout()))
    {
        const float* values = ring.channelSlots(s);
        drawer_.draw(painter, [this, values](int64_t i) { return values[drawer_.slot(i)]; }, scale,
                     seriesPen(s, painter));
    }
    painter.restore();
}

void THkdChart::paintTitles(QPainter& painter, QSize size) {
    drawPlotTitle(painter, livePlotRect(size), QString::fromLatin1(kHkdCharts[static_cast<size_t>(which_)].title),
                  Qt::AlignLeft, 3);
}

// whole holds one flag per chart, so another chart's rescale does not force this one to repaint
// fully.
void THkdChart::hkdChanged(const std::array<bool, kHkdChartCount>& whole) {
    if (whole[static_cast<size_t>(which_)]) {
        redrawWhole();
        return;
    }
    // The increment draws only from the newest sample, index ring.size() - 1, onto the existing
    // picture, clipped to the plot.
    paintIncrement([this](QPainter& painter) {
        const SampleRing& ring = charts_.hkd().ring();
        if (ring.empty()) return;
        painter.setClipRect(plotRect());
        const VerticalScale scale = valueScale();
        for (int s : hkdChartSeries(which_, charts_.hkd().layout()))
            drawNewestSamples(
                painter, ring, ring.size() - 1, [&ring, s](int64_t i) { return ring.valueAt(s, i); },
                charts_.hkdCharts().window(), width(), scale, seriesPen(s, painter));
    });
}

THkdMonitor::THkdMonitor(LiveCharts& charts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HKDMonitor"));
    auto* group = new QGroupBox(tr("Housekeeping"), this);
    // Side by side: the row of the housekeeping charts takes the height of one chart.
    auto* inner = new QHBoxLayout(group);
    inner->setSpacing(4);
    for (int c = 0; c < kHkdChartCount; ++c) {
        charts_[static_cast<size_t>(c)] = new THkdChart(charts, static_cast<HkdChart>(c), group);
        inner->addWidget(charts_[static_cast<size_t>(c)], 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
}

} // namespace kalto
