#include "gui/viewers/viewer_chart_images.h"

#include "gui/viewers/chart_painting.h"

namespace kalto {

namespace {
// Below this bottom margin a chart shares the time axis of the chart under it.
constexpr int kTimeAxisMargin = 20;
} // namespace

QColor btCurveColour(int channel) { return toQColor(channelColour(uint32_t(channel))); }

QColor angleCurveColour(int curve) { return toQColor(curve == 0 ? kElevationColour : kAzimuthColour); }

QColor hkCurveColour(HkChart chart, int curve) {
    if (chart == HkChart::Pressure) return toQColor(kPressureColour);
    if (curve == 0) return toQColor(kEnvironmentColour);
    return toQColor(receiverColour(uint32_t(curve)));
}

ChartImage renderBtTemperatures(BtViewer& viewer, const ChartGeometry& g) {
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    beginPlot(p, g);
    PainterCurveSink sink(p, btCurveColour);
    out.outcome = viewer.drawTemperatures(g, sink);
    endPlot(p, g);
    const BtView& v = viewer.view();
    drawValueAxis(p, g, viewer.temperatureTicks(g).values, v.bottom, v.top, floatLabel(kTemperatureAxisFormat),
                  kTemperatureAxisTitle);
    drawTimeAxis(p, g, viewer.timeTicks(), v.start, v.end);
    return out;
}

ChartImage renderBtAngles(BtViewer& viewer, const ChartGeometry& g) {
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    beginPlot(p, g);
    PainterCurveSink sink(p, angleCurveColour);
    out.outcome = viewer.drawAngles(g, sink);
    endPlot(p, g);
    std::vector<double> ticks;
    for (int a : angleAxisTicks()) ticks.push_back(a);
    drawValueAxis(p, g, ticks, kAngleBottom, kAngleTop, integerLabel(kAngleAxisFormat), kAngleAxisTitle);
    const BtView& v = viewer.view();
    drawTimeAxis(p, g, viewer.timeTicks(), v.start, v.end);
    return out;
}

ChartImage renderHkChart(HkViewer& viewer, HkChart chart, const ChartGeometry& g) {
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    beginPlot(p, g);
    PainterCurveSink sink(p, [chart](int curve) { return hkCurveColour(chart, curve); });
    out.outcome = viewer.drawChart(chart, g, sink);
    endPlot(p, g);
    const AxisTicks ticks = viewer.valueTicks(chart);
    const HkChartRule& rule = hkChartRule(chart);
    drawValueAxis(p, g, ticks.values, ticks.bottom, ticks.top, floatLabel(rule.axis().labelFormat), rule.title);
    const HkView& v = viewer.view();
    if (g.bottomMargin >= kTimeAxisMargin) drawTimeAxis(p, g, viewer.timeTicks(), v.time.start, v.time.end);
    else drawTimeGrid(p, g, viewer.timeTicks(), v.time.start, v.time.end);
    return out;
}

ChartImage renderHkRain(HkViewer& viewer, const ChartGeometry& g) {
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    PainterStripSink sink(p, 0, g.plotHeight());
    out.outcome = viewer.drawRain(g, sink);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(QRect(g.leftMargin, 0, std::max(g.plotWidth() - 1, 0), std::max(g.plotHeight() - 1, 0)));
    return out;
}

} // namespace kalto
