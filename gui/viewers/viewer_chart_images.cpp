/*
 * Draws the viewer models into chart images at a given geometry. Each Bt and housekeeping chart
 * goes through renderChart. It paints the value and time grids, lets the model draw its curves
 * through a painter-backed sink coloured by curve index, and then adds the labels. The model's
 * DrawOutcome is returned with the image. The rain strip has no grid and no labels and is drawn
 * through a strip sink.
 */
#include "gui/viewers/viewer_chart_images.h"

#include <functional>

#include "gui/viewers/chart_painting.h"

namespace kalto {

namespace {
// Below this bottom margin a chart shares the time axis of the chart under it.
constexpr int kTimeAxisMargin = 20;
} // namespace

QColor btCurveColour(int channel) { return toQColor(channelColour(uint32_t(channel))); }

QColor angleCurveColour(int curve) { return toQColor(curve == 0 ? kElevationColour : kAzimuthColour); }

// The pressure chart uses one colour for every curve. The other charts give curve 0 the
// environment colour and each later curve the receiver colour for its index.
QColor hkCurveColour(HkChart chart, int curve) {
    if (chart == HkChart::Pressure) return toQColor(kPressureColour);
    if (curve == 0) return toQColor(kEnvironmentColour);
    return toQColor(receiverColour(uint32_t(curve)));
}

namespace {

// Grid, curves, labels: the curves over the grid, the labels over everything.
template <class DrawCurves>
ChartImage renderChart(const ChartGeometry& g, const std::vector<double>& valueTicks, double bottom, double top,
                       const TimeTicks& timeTicks, double start, double end, std::function<QColor(int)> colour,
                       DrawCurves&& drawCurves, const TickLabel& label, const char* title, bool timeLabels) {
    // The outcome stays NoFile unless drawCurves replaces it.
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    drawValueGrid(p, g, valueTicks, bottom, top);
    drawTimeGrid(p, g, timeTicks, start, end);
    // The curves are drawn between beginPlot and endPlot, after both grids and before the labels,
    // so the grid lies under the curves and the labels lie over them. finish is called on the sink
    // before endPlot.
    beginPlot(p, g);
    PainterCurveSink sink(p, std::move(colour));
    out.outcome = drawCurves(sink);
    sink.finish();
    endPlot(p);
    drawValueLabels(p, g, valueTicks, bottom, top, label, title);
    if (timeLabels) drawTimeLabels(p, g, timeTicks, start, end);
    return out;
}

} // namespace

ChartImage renderBtTemperatures(BtViewer& viewer, const ChartGeometry& g) {
    const BtView& v = viewer.view();
    return renderChart(
        g, viewer.temperatureTicks(g).values, v.bottom, v.top, viewer.timeTicks(), v.start, v.end, btCurveColour,
        [&](CurveSink& s) { return viewer.drawTemperatures(g, s); }, floatLabel(kTemperatureAxisFormat),
        kTemperatureAxisTitle, true);
}

ChartImage renderBtAngles(BtViewer& viewer, const ChartGeometry& g) {
    const BtView& v = viewer.view();
    std::vector<double> ticks;
    // The angle ticks come as integers and are widened to doubles for the shared renderer. The
    // value range is the fixed kAngleBottom..kAngleTop, not a range taken from the view.
    for (int a : angleAxisTicks()) ticks.push_back(a);
    return renderChart(
        g, ticks, kAngleBottom, kAngleTop, viewer.timeTicks(), v.start, v.end, angleCurveColour,
        [&](CurveSink& s) { return viewer.drawAngles(g, s); }, integerLabel(kAngleAxisFormat), kAngleAxisTitle, true);
}

ChartImage renderHkChart(HkViewer& viewer, HkChart chart, const ChartGeometry& g) {
    const HkView& v = viewer.view();
    const AxisTicks ticks = viewer.valueTicks(chart);
    const HkChartRule& rule = hkChartRule(chart);
    return renderChart(
        g, ticks.values, ticks.bottom, ticks.top, viewer.timeTicks(), v.time.start, v.time.end,
        [chart](int curve) { return hkCurveColour(chart, curve); },
        [&](CurveSink& s) { return viewer.drawChart(chart, g, s); }, floatLabel(rule.axis().labelFormat), rule.title,
        g.bottomMargin >= kTimeAxisMargin);
}

ChartImage renderHkRain(HkViewer& viewer, const ChartGeometry& g) {
    ChartImage out{blankChart(g), DrawOutcome::NoFile};
    QPainter p(&out.image);
    // The strip sink spans rows 0 to the plot height, so the rain marks fill the plot area of a
    // blank image.
    PainterStripSink sink(p, 0, g.plotHeight());
    out.outcome = viewer.drawRain(g, sink);
    return out;
}

} // namespace kalto
