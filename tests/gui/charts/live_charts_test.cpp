/*
 * Checks the live charts fed by LiveCharts: brightness temperature in TBrtChart and TBrtMonitor,
 * housekeeping in THkdChart, and polarisation difference in TPolDiff. Samples are added to a
 * LiveCharts object, and the widgets built on it update their labels as each sample arrives. Each
 * chart is rendered either into RecordingDevice, to read the positions of points and texts, or
 * into a QImage, to find the pixels painted. Most worked coordinates come from kSize, with 600
 * columns per 100 s of time.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "common/timestamp.h"
#include "datafiles/live/live_charts.h"
#include "gui/app/modal_answers.h"
#include "gui/datafiles/live/live_chart_painting.h"
#include "gui/datafiles/live/tbrtchart.h"
#include "gui/datafiles/live/tbrtmonitor.h"
#include "gui/datafiles/live/thkdchart.h"
#include "gui/datafiles/live/tpoldiff.h"
#include "recording_device.h"

using namespace kalto;
using kalto::testing::RecordingDevice;

namespace {

// Start of every series; kStart + 3723 reads as 11:02:03 on the same day.
const int32_t kStart = encodeTimestamp({2024, 5, 6, 10, 0, 0});
// Rows 6 .. 282 give the temperature axis 276 rows for 170 K, so 100 K sits at 282 - 100 * 276 /
// 170 ≈ 119.6.
const QSize kSize(650, 300); // plot 50 .. 650 wide, rows 6 .. 282

// One receiver: h 100 K, v 150 K, elevation 30°, azimuth 200°, one sample a second.
void fillSeconds(LiveCharts& charts, int seconds) {
    // s runs from 0 to seconds inclusive, so fillSeconds(charts, 50) adds 51 samples ending at t =
    // 50; only the first sample passes true.
    for (int s = 0; s <= seconds; ++s)
        charts.addBrtSample(s == 0, kStart + s, std::vector<float>{100.0f, 150.0f, 30.0f, 200.0f});
}

// Returns the first polyline of more than one point drawn in that colour, or nullptr when there is
// none.
const kalto::testing::RecordedPolyline* curveOf(const RecordingDevice& device, const QColor& colour) {
    for (const auto& line : device.engine().polylines)
        if (line.colour == colour && line.points.size() > 1) return &line;
    return nullptr;
}

// A loose colour test, so the h curve's antialiased pixels still count.
bool bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120; }

// Scans columns from the right and checks the given row and both of its neighbours, so a curve
// rounded to an adjacent row is still found. Returns -1 if no column matches.
int rightmostBluishColumn(const QImage& image, int row) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int dy = -1; dy <= 1; ++dy)
            if (bluish(image.pixel(x, row + dy))) return x;
    return -1;
}

} // namespace

class LiveChartsTest : public QObject {
    Q_OBJECT
private slots:
    void sampleLandsInItsPixelColumn();
    void temperatureAndAngleTickLabels();
    void angleLabelsOfALowChartDoNotTouch();
    void newSampleIsAddedToTheKeptPicture();
    void rubberBandZoomAndZoomOut();
    void windowSelectorAndNewestValues();
    void channelNamesFollowTheRadiometer();
    void keyBesideTheChartHasTheColourOfEachCurve();
    void aHaltedStretchIsLeftOpen();
    void housekeepingAxisOfAConstantValue();
    void polarisationDifferencePanels();
    void trackingBlocksTurnThePolarisationChart();
    void chartSavesAsPng();
    void savingAsPngSaysWhereThePictureWent();
};

// The sample at t = 50 lands at x = 50 + 50 * 600 / 100 = 350 and y ≈ 119.6 in the recorded
// polyline. In the rasterised image, the rightmost bluish pixel on row 120 must be within one
// column of 350.
void LiveChartsTest::sampleLandsInItsPixelColumn() {
    LiveCharts charts;
    fillSeconds(charts, 50);
    TBrtChart chart(charts);
    chart.resize(kSize);
    RecordingDevice device(kSize);
    {
        QPainter painter(&device);
        chart.renderTo(painter, kSize);
    }
    const auto* h = curveOf(device, channelColour(0));
    QVERIFY(h);
    // x = 50 + (t - start) * (650 - 50) / 100; the axis is 0 .. 170 K over rows 282 .. 6.
    QCOMPARE(h->points.front().x(), 50.0);
    QCOMPARE(h->points.back().x(), 350.0);
    const double y100 = 282.0 - 100.0 * 276.0 / 170.0;
    QVERIFY(qAbs(h->points.back().y() - y100) < 1e-9);

    const QImage image = chart.render(kSize);
    const int row = qRound(y100);
    const int right = rightmostBluishColumn(image, row);
    QVERIFY2(right >= 349 && right <= 351, qPrintable(QString::number(right)));
}

// Checks the temperature tick labels at 0, 50, 100 and 150, with no 200 above the 170 K top. It
// also checks the angle labels on the right side, the first time label below the plot, and the
// axis title.
void LiveChartsTest::temperatureAndAngleTickLabels() {
    LiveCharts charts;
    fillSeconds(charts, 10);
    TBrtChart chart(charts);
    RecordingDevice device(kSize);
    {
        QPainter painter(&device);
        chart.renderTo(painter, kSize);
    }
    // Axis 0 .. 170 K: a sixth is 28.3, so ticks every 50 K.
    std::vector<QString> left = device.textsLeftOf(46);
    for (const char* label : {"0", "50", "100", "150"})
        QVERIFY2(std::find(left.begin(), left.end(), QString::fromLatin1(label)) != left.end(), label);
    QVERIFY(std::find(left.begin(), left.end(), QStringLiteral("200")) == left.end());
    const auto* label100 = device.findText(QStringLiteral("100"));
    const double y100 = 282.0 - 100.0 * 276.0 / 170.0;
    // The 100 K label stands within one line height of its tick row.
    QVERIFY(qAbs(label100->position.y() - y100) < QFontMetrics(chart.font()).height());
    // The angle axis, -90° at the bottom row and 370° at the top.
    const auto* minus90 = device.findText(QStringLiteral("-90"));
    const auto* plus360 = device.findText(QStringLiteral("360"));
    QVERIFY(minus90 && plus360);
    // Angle labels sit right of column 600; the -90 baseline is lower than the 360 baseline.
    QVERIFY(minus90->position.x() > 600);
    QVERIFY(minus90->position.y() > plus360->position.y());
    // Time labels under the plot, the first at the window start.
    const auto* first = device.findText(QStringLiteral("10:00:00"));
    QVERIFY(first);
    QVERIFY(first->position.y() > 282);
    QVERIFY(device.findText(QString::fromUtf8(TBrtChart::kTemperatureTitle)));
}

// At a height of 110 the angle ticks crowd together, so some of the eleven labels must be dropped.
// At least three and fewer than eleven remain, each baseline at least one line height (less half a
// pixel for rounding) from the next.
void LiveChartsTest::angleLabelsOfALowChartDoNotTouch() {
    LiveCharts charts;
    fillSeconds(charts, 10);
    TBrtChart chart(charts);
    const QSize low(650, 110); // 45 degrees are 9 rows apart
    RecordingDevice device(low);
    {
        QPainter painter(&device);
        chart.renderTo(painter, low);
    }
    const double lineHeight = QFontMetrics(chart.font()).height();
    std::vector<double> baselines;
    for (const char* angle : {"-90", "-45", "0", "45", "90", "135", "180", "225", "270", "315", "360"})
        for (const auto& t : device.engine().texts)
            if (t.text == QLatin1String(angle) && t.position.x() > 600) baselines.push_back(t.position.y());
    QVERIFY(device.findText(QStringLiteral("-90")) && device.findText(QStringLiteral("270")));
    QVERIFY(baselines.size() >= 3 && baselines.size() < 11);
    std::sort(baselines.begin(), baselines.end());
    for (size_t i = 1; i < baselines.size(); ++i) QVERIFY(baselines[i] - baselines[i - 1] >= lineHeight - 0.5);
    // Inside the plot, above the band of the time labels.
    QVERIFY(baselines.back() <= low.height() - kLiveTimeBand + 1);
}

// redrawWhole paints the kept picture once, with the curve ending at t = 20, x = 170. Adding the
// sample at t = 60 must extend that picture with no further call from the test, to x = 50 + 60 * 6
// = 410.
void LiveChartsTest::newSampleIsAddedToTheKeptPicture() {
    LiveCharts charts;
    fillSeconds(charts, 20);
    TBrtChart chart(charts);
    chart.resize(kSize);
    chart.redrawWhole();
    const int row = qRound(282.0 - 100.0 * 276.0 / 170.0);
    // Integer division by 3 accepts columns 168 .. 170 for the expected 170.
    QCOMPARE(rightmostBluishColumn(chart.picture(), row) / 3, 170 / 3); // x = 170 for t = 20
    charts.addBrtSample(false, kStart + 60, std::vector<float>{100.0f, 150.0f, 30.0f, 200.0f});
    const int right = rightmostBluishColumn(chart.picture(), row);
    QVERIFY2(right >= 409 && right <= 411, qPrintable(QString::number(right))); // x = 410 for t = 60
}

// A rubber band five pixels wide is ignored. One 200 wide and 100 tall pushes a zoom level whose
// top and bottom are the values the unzoomed scale had at rows 40 and 140. Zooming out restores
// the 170 K top.
void LiveChartsTest::rubberBandZoomAndZoomOut() {
    LiveCharts charts;
    fillSeconds(charts, 10);
    TBrtMonitor monitor(charts);
    monitor.resize(900, 420);
    monitor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&monitor));
    TBrtChart* chart = monitor.chart();
    QVERIFY(!monitor.zoomOutButton()->isEnabled());

    // Too small: five pixels wide.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(100, 40));
    QTest::mouseMove(chart, QPoint(105, 140));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(105, 140));
    QCOMPARE(charts.brtScale().depth(), 0);

    // A copy is taken before zooming, because the chart's scale changes with the zoom.
    const VerticalScale before = chart->temperatureScale();
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(100, 40));
    QTest::mouseMove(chart, QPoint(300, 140));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(300, 140));
    QCOMPARE(charts.brtScale().depth(), 1);
    QVERIFY(monitor.zoomOutButton()->isEnabled());
    QCOMPARE(charts.brtScale().axis().top, static_cast<float>(before.valueAtY(40)));
    QCOMPARE(charts.brtScale().axis().bottom, static_cast<float>(before.valueAtY(140)));

    QTest::mouseClick(monitor.zoomOutButton(), Qt::LeftButton);
    QCOMPARE(charts.brtScale().depth(), 0);
    QVERIFY(!monitor.zoomOutButton()->isEnabled());
    QCOMPARE(charts.brtScale().axis().top, 170.0f);
}

// The selector offers ten spans from 100 s to 100000 s. With one receiver, the value labels show
// two temperatures and two angles of the newest sample, and the fifth label stays hidden.
void LiveChartsTest::windowSelectorAndNewestValues() {
    LiveCharts charts;
    TBrtMonitor monitor(charts);
    QCOMPARE(monitor.windowSelector()->count(), 10);
    QCOMPARE(monitor.windowSelector()->itemText(0), QStringLiteral("100 s"));
    QCOMPARE(monitor.windowSelector()->itemText(9), QStringLiteral("100000 s"));
    fillSeconds(charts, 3);
    QCOMPARE(monitor.valueLabel(0)->text(), QStringLiteral("100.0 K"));
    QCOMPARE(monitor.valueLabel(1)->text(), QStringLiteral("150.0 K"));
    QCOMPARE(monitor.valueLabel(2)->text(), QString::fromUtf8(" 30.0\u00B0"));
    QCOMPARE(monitor.valueLabel(3)->text(), QString::fromUtf8("200.0\u00B0"));
    QVERIFY(!monitor.valueLabel(4)->isVisibleTo(&monitor));
    // A value the chart cannot show is charted (and listed) as the previous one.
    charts.addBrtSample(false, kStart + 4, std::vector<float>{25000.0f, 151.0f, 30.0f, 200.0f});
    QCOMPARE(monitor.valueLabel(0)->text(), QStringLiteral("100.0 K"));
    QCOMPARE(monitor.valueLabel(1)->text(), QStringLiteral("151.0 K"));

    // Index 3 selects the 1000 s span.
    monitor.windowSelector()->setCurrentIndex(3);
    QCOMPARE(charts.windowSpan(), 1000);
    QCOMPARE(monitor.nameLabel(0)->text(), QStringLiteral("F1 (h):"));
}

// The names come from the source given to setChannelModelSource. Two receivers with circular
// polarisation give lcp and rcp names for each frequency, and the label after the four channels is
// Elevation.
void LiveChartsTest::channelNamesFollowTheRadiometer() {
    LiveCharts charts;
    TBrtMonitor monitor(charts);
    monitor.setChannelModelSource([] {
        TBrtMonitor::ChannelNames names;
        names.receivers = 2;
        names.frequencies = {23.84f, 31.4f};
        names.circular = true;
        return names;
    });
    charts.addBrtSample(true, kStart, std::vector<float>{100.0f, 101.0f, 102.0f, 103.0f, 30.0f, 200.0f});
    QCOMPARE(monitor.nameLabel(0)->text(), QStringLiteral("23.840 GHz (lcp):"));
    QCOMPARE(monitor.nameLabel(3)->text(), QStringLiteral("31.400 GHz (rcp):"));
    QCOMPARE(monitor.nameLabel(4)->text(), QStringLiteral("Elevation:"));
    QCOMPARE(monitor.valueLabel(3)->text(), QStringLiteral("103.0 K"));
}

void LiveChartsTest::keyBesideTheChartHasTheColourOfEachCurve() {
    LiveCharts charts;
    TBrtMonitor monitor(charts);
    fillSeconds(charts, 50);
    monitor.chart()->resize(kSize);
    RecordingDevice device(kSize);
    {
        QPainter painter(&device);
        monitor.chart()->renderTo(painter, kSize);
    }
    // h, v, elevation and azimuth: each row's key is the colour of a curve the chart draws.
    for (int row = 0; row < 4; ++row) {
        const QColor colour = brtCurveColour(row, 1);
        QVERIFY2(monitor.keyLabel(row)->styleSheet().contains(colour.name()), qPrintable(colour.name()));
        QVERIFY2(curveOf(device, colour), qPrintable(colour.name()));
        QVERIFY(!monitor.keyLabel(row)->isHidden());
    }
    QVERIFY(monitor.keyLabel(4)->isHidden());
    // The h curve keeps channelColour(0), and elevation and azimuth are told apart by colour.
    QCOMPARE(brtCurveColour(0, 1), channelColour(0));
    QVERIFY(brtCurveColour(2, 1) != brtCurveColour(3, 1));
}

// Samples every second up to 20 s, a halt, samples again from 60 s: no line crosses the
// halt, neither in the whole picture nor when the samples after it are added one by one.
void LiveChartsTest::aHaltedStretchIsLeftOpen() {
    const std::vector<float> brt{100.0f, 150.0f, 30.0f, 200.0f};
    // The halt spans 40 s, which at 600 px per 100 s is 240 px. A widest step under half of that
    // shows no segment bridges the halt.
    const double haltPixels = (60 - 20) * 600.0 / 100.0;
    // Largest horizontal gap between consecutive points of any polyline in that colour.
    auto widestStep = [](const RecordingDevice& device, const QColor& colour) {
        double widest = 0.0;
        for (const auto& line : device.engine().polylines)
            if (line.colour == colour)
                for (size_t i = 1; i < line.points.size(); ++i)
                    widest = std::max(widest, line.points[i].x() - line.points[i - 1].x());
        return widest;
    };
    // With false, the chart renders once after all samples. With true, it renders the first 21
    // samples, then draws the 11 later ones the way the kept picture receives them.
    for (const bool oneByOne : {false, true}) {
        LiveCharts charts;
        for (int s = 0; s <= 20; ++s) charts.addBrtSample(s == 0, kStart + s, brt);
        TBrtChart chart(charts);
        chart.resize(kSize);
        RecordingDevice device(kSize);
        // One painter spans both drawing passes, so both land in the same recording.
        QPainter painter(&device);
        if (oneByOne) chart.renderTo(painter, kSize);
        for (int s = 60; s <= 70; ++s) charts.addBrtSample(false, kStart + s, brt);
        if (oneByOne) {
            // The newest samples as the kept picture gets them.
            const SampleRing& ring = charts.brt().ring();
            const VerticalScale scale = chart.temperatureScale();
            // ring.size() - 11 is the index of the first of the 11 samples from 60 to 70 s.
            drawNewestSamples(painter, ring, ring.size() - 11, [&ring](int64_t i) { return ring.valueAt(0, i); },
                              charts.brtWindow(), kSize.width(), scale, curvePen(channelColour(0), painter));
        } else {
            chart.renderTo(painter, kSize);
        }
        // Painting ends before the recorded polylines are read.
        painter.end();
        QVERIFY(curveOf(device, channelColour(0)));
        QVERIFY2(widestStep(device, channelColour(0)) < haltPixels / 2, oneByOne ? "one by one" : "whole");
    }
}

// Five samples keep the pressure at 1013 hPa, so the axis must be fitted around that value instead
// of using the fallback 0 .. 320 axis. Its 300.0 label must not appear, and the curve's first
// point stays more than 6 rows inside the picture.
void LiveChartsTest::housekeepingAxisOfAConstantValue() {
    LiveCharts charts;
    for (int s = 0; s < 5; ++s)
        charts.addHkdSample(s == 0, kStart + s, std::vector<float>{290.0f, 300.0f, 0.02f, 1013.0f, 0.0f, 0.0f});
    THkdChart chart(charts, HkdChart::Pressure);
    RecordingDevice device(kSize);
    {
        QPainter painter(&device);
        chart.renderTo(painter, kSize);
    }
    // The pressure is 1013 hPa, beyond the fallback axis of 0 .. 320: the axis goes
    // around the value, so the curve is drawn inside the plot.
    for (const char* label : {"1008.0", "1012.0", "1016.0", "P [hPa]"})
        QVERIFY2(device.findText(QString::fromLatin1(label)), label);
    QVERIFY(!device.findText(QStringLiteral(" 300.0")));
    const auto* line = curveOf(device, QColor(0, 90, 200));
    QVERIFY(line);
    QVERIFY(line->points.front().y() > 6);
    QVERIFY(line->points.front().y() < kSize.height() - 6);
}

// Two receivers give two differences: 110 - 100 = 10.0 K and 47.5 - 50 = -2.5 K. The third panel
// and the sixth frequency label stay hidden, and the sample at kStart + 3723 is shown as 11:02:03.
void LiveChartsTest::polarisationDifferencePanels() {
    LiveCharts charts;
    TPolDiff pd(charts);
    charts.addBrtSample(true, kStart + 3723, std::vector<float>{100.0f, 110.0f, 50.0f, 47.5f, 45.0f, 180.0f});
    QCOMPARE(pd.valuePanel(0)->text(), QStringLiteral("10.0 K"));
    QCOMPARE(pd.valuePanel(1)->text(), QStringLiteral("-2.5 K"));
    QVERIFY(pd.valuePanel(1)->isVisibleTo(&pd));
    QVERIFY(!pd.valuePanel(2)->isVisibleTo(&pd));
    QVERIFY(!pd.frequencyLabel(5)->isVisibleTo(&pd));
    QCOMPARE(pd.frequencyLabel(0)->text(), QStringLiteral("Frq1:"));
    // The labels are the chart's key: each in the colour of its curve.
    QCOMPARE(pd.frequencyLabel(1)->palette().color(QPalette::WindowText), channelColour(2));
    QCOMPARE(pd.timePanel()->text(), QStringLiteral("11:02:03"));
    QCOMPARE(pd.datePanel()->text(), QStringLiteral("06.05.2024"));
    QCOMPARE(pd.samplePanel()->text(), QStringLiteral("0"));

    RecordingDevice device(kSize);
    {
        QPainter painter(&device);
        pd.chart()->renderTo(painter, kSize);
    }
    // Axis -5.5 .. 13.0 K (lowest -2.5, highest 10.0, three kelvin beyond each).
    QVERIFY(device.findText(QStringLiteral("PD [K]")));
    for (const char* label : {"-5.0", " 0.0", " 5.0", "10.0"}) QVERIFY2(device.findText(QString::fromLatin1(label)), label);
}

// A TRK block switches the chart to TRK, and its differences of 1.5 K replace the BRT value. Later
// BRT samples passing false keep TRK shown. Choosing index 0 switches back to BRT and shows its
// 10.0 K difference.
void LiveChartsTest::trackingBlocksTurnThePolarisationChart() {
    LiveCharts charts;
    TPolDiff pd(charts);
    charts.addBrtSample(true, kStart, std::vector<float>{100.0f, 110.0f, 45.0f, 180.0f});
    QCOMPARE(pd.source(), PolDiffSource::Brt);
    // 100 pairs at indices 2k and 2k + 1: 200.0 then 201.5, a difference of 1.5 K each.
    std::vector<float> block(200, 200.0f);
    for (int k = 0; k < 100; ++k) block[2 * k + 1] = 201.5f;
    charts.addTrkBlock(true, kStart + 10, block);
    QCOMPARE(pd.source(), PolDiffSource::Trk);
    QCOMPARE(pd.sourceSelector()->currentIndex(), 1);
    QCOMPARE(pd.valuePanel(0)->text(), QStringLiteral(" 1.5 K"));
    QCOMPARE(pd.samplePanel()->text(), QStringLiteral("0"));
    // Further BRT samples of the same file leave the TRK view in place.
    charts.addBrtSample(false, kStart + 1, std::vector<float>{100.0f, 110.0f, 45.0f, 180.0f});
    QCOMPARE(pd.source(), PolDiffSource::Trk);
    pd.sourceSelector()->setCurrentIndex(0);
    QCOMPARE(pd.source(), PolDiffSource::Brt);
    QCOMPARE(pd.valuePanel(0)->text(), QStringLiteral("10.0 K"));
}

// The saved PNG has the widget size times the device pixel ratio.
void LiveChartsTest::chartSavesAsPng() {
    LiveCharts charts;
    fillSeconds(charts, 10);
    TBrtChart chart(charts);
    chart.resize(kSize);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brt.png"));
    QVERIFY(chart.savePng(path));
    const QImage saved(path);
    QCOMPARE(saved.size(), kSize * chart.devicePixelRatioF());
}

// The dialog hook records the suggested name and answers with a path that has no extension. The
// chart adds .png, saves the picture, and reports the path with native separators. A path in a
// directory that does not exist makes saving fail with a message.
void LiveChartsTest::savingAsPngSaysWhereThePictureWent() {
    LiveCharts charts;
    fillSeconds(charts, 10);
    TBrtChart chart(charts);
    chart.setObjectName(QStringLiteral("BTChart"));
    chart.resize(kSize);
    QTemporaryDir dir;
    QString suggested;
    QStringList messages;
    ModalAnswers::saveFileName = [&](const QString& s) {
        suggested = s;
        return dir.filePath(QStringLiteral("brightness"));
    };
    ModalAnswers::message = [&](const QString& t) { messages << t; };
    chart.askAndSavePng();
    QVERIFY(suggested.endsWith(QStringLiteral("BTChart.png")));
    const QString path = dir.filePath(QStringLiteral("brightness.png"));
    QCOMPARE(QImage(path).size(), kSize * chart.devicePixelRatioF());
    QCOMPARE(messages, QStringList{QStringLiteral("Picture saved as|%1|Save Picture").arg(QDir::toNativeSeparators(path))});

    messages.clear();
    ModalAnswers::saveFileName = [&](const QString&) { return dir.filePath(QStringLiteral("missing/x.png")); };
    chart.askAndSavePng();
    QVERIFY(messages.value(0).startsWith(QStringLiteral("The picture could not be saved as|")));
    // Both hooks are reset here, since this test class has no cleanup slot.
    ModalAnswers::saveFileName = nullptr;
    ModalAnswers::message = nullptr;
}

QTEST_MAIN(LiveChartsTest)
#include "live_charts_test.moc"
