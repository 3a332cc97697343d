#pragma once
// The pictures of the viewer charts, drawn from the viewer models into images that the
// chart widgets show.
#include <QColor>
#include <QImage>

#include "viewers/bt_viewer.h"
#include "viewers/hk_viewer.h"

namespace kalto {

struct ChartImage {
    QImage image;
    DrawOutcome outcome = DrawOutcome::NoFile;
};

QColor btCurveColour(int channel);
QColor angleCurveColour(int curve); // 0 elevation, 1 azimuth
QColor hkCurveColour(HkChart chart, int curve);

ChartImage renderBtTemperatures(BtViewer& viewer, const ChartGeometry& g);
ChartImage renderBtAngles(BtViewer& viewer, const ChartGeometry& g);
// The time axis is drawn in the bottom margin when the chart has one.
ChartImage renderHkChart(HkViewer& viewer, HkChart chart, const ChartGeometry& g);
ChartImage renderHkRain(HkViewer& viewer, const ChartGeometry& g);

} // namespace kalto
