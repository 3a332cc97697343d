/*
 * Tests the brightness temperature and housekeeping viewers: load messages, panels and labels,
 * mouse zoom and carry, the resize timer, PNG saving and the main window's actions. Above all,
 * they check that the charts drawn by the viewers' reduction equal, pixel for pixel, a reference
 * drawing of every record read straight from the file bytes. For that comparison, everyPoint walks
 * the raw bytes and referenceChart (or the rain loop) draws each point with the same sinks.
 * curvesOnly draws the viewer's own curves onto the same blank chart, and differingPixels compares
 * the two images. init gives each slot a fresh temporary directory and message hook, and cleanup
 * releases them.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/viewers/chart_painting.h"
#include "gui/viewers/tbtdisp.h"
#include "gui/viewers/tsensdisp.h"
#include "gui/viewers/viewer_chart.h"
#include "gui/viewers/viewer_chart_images.h"
#include "gui/viewers/viewer_panels.h"
#include "gui/viewers/viewer_windows.h"
#include "pixel_difference.h"
#include "reference_drawing.h"
#include "viewers/viewer_files.h"

using namespace kalto;
using kalto::test::differingPixels;

namespace {

// The base time for every file built here.
constexpr int32_t kStart = 820000000;

// Times of a file joined out of order: a day, then an earlier half day, then more,
// with a few records that step back. Long enough for whole summary blocks per column.
std::vector<test::BtRecord> unsortedBrt(uint32_t n) {
    // Records start with times kStart + i. Records 50000..74999 are moved back 37000 s, so record
    // 50000 gets kStart + 13000, inside the span of the first 50000 records. Four single records
    // step back 40 s. Record 300 gets a NaN, which the drawing rule skips by breaking the line,
    // and record 301 gets 1e30, far outside any view.
    auto records = test::brtRecords(n, kStart, 100000);
    for (size_t i = 50000; i < 75000; ++i) records[i].time = kStart + int32_t(i) - 37000;
    for (size_t i : {100u, 2000u, 6000u, 80001u}) records[i].time -= 40;
    records[300].temperatures[1] = NAN;
    records[301].temperatures[0] = 1e30f;
    return records;
}

// memcpy reads four bytes at any byte offset without an aligned access, in the host's byte order.
float f32(const std::vector<uint8_t>& b, size_t at) {
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
int32_t i32(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Walks the file bytes as the viewer's rule says and collects every drawn point.
std::vector<test::PointSeries> everyPoint(const std::vector<uint8_t>& file, size_t header, size_t record,
                                          double start, double end, const std::vector<size_t>& valueOffsets,
                                          int points, size_t stride, double spacing) {
    // The record count is the int32 at byte 4. Record i starts at header + i·record and begins
    // with its int32 time.
    const size_t count = size_t(i32(file, 4));
    size_t i = 0;
    while (i < count && i32(file, header + i * record) < start) ++i;
    std::vector<test::PointSeries> out;
    for (size_t c = 0; c < valueOffsets.size(); ++c) out.push_back({int(c), {}, {}});
    for (; i < count; ++i) {
        const size_t at = header + i * record;
        const int32_t t = i32(file, at);
        if (t > end) break;
        // Each record gives points values per curve. Value k lies at time t + k·spacing and at
        // byte valueOffsets[c] + k·stride. With points 1, stride and spacing have no effect.
        for (int k = 0; k < points; ++k)
            for (size_t c = 0; c < valueOffsets.size(); ++c) {
                out[c].times.push_back(t + k * spacing);
                out[c].values.push_back(f32(file, at + valueOffsets[c] + size_t(k) * stride));
            }
    }
    return out;
}

QImage referenceChart(const ChartGeometry& g, double start, double end, double bottom, double top,
                      const std::vector<test::PointSeries>& series, std::function<QColor(int)> colour) {
    // Both reference and reduced images go through blankChart, beginPlot and endPlot, so they can
    // differ only where their points differ.
    QImage image = blankChart(g);
    QPainter p(&image);
    beginPlot(p, g);
    test::drawEveryPoint(p, g, xMapOf(TimeScale{start, end, g}), yMapOf(ValueScale{bottom, top, g}), series,
                         std::move(colour));
    endPlot(p);
    return image;
}

// The chart image without its axes: the same drawing stopped after the curves.
QImage curvesOnly(const std::function<void(CurveSink&)>& draw, const ChartGeometry& g,
                  std::function<QColor(int)> colour) {
    QImage image = blankChart(g);
    QPainter p(&image);
    beginPlot(p, g);
    // The caller's draw function paints through this sink, with curve indices coloured by the same
    // function as in the reference.
    PainterCurveSink sink(p, std::move(colour));
    draw(sink);
    endPlot(p);
    return image;
}

} // namespace

class ViewerWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        files_ = std::make_unique<Files>(dir_->path());
        messages_.clear();
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
    }
    void cleanup() {
        ModalAnswers::message = nullptr;
        files_.reset();
        dir_.reset();
    }

    // The housekeeping file is rejected by identification. The BRT file cut by 5 bytes is rejected
    // as inconsistent instead, and zoom out stays disabled after both failures.
    void btIdentificationAndConsistencyMessages() {
        TBTDisp w(*files_);
        const auto hkd = dir_->write("H.HKD", test::hkdFile({22.0f}, test::hkRecords(1, kStart, 20)));
        QVERIFY(!w.LoadFile(QString::fromStdString(hkd)));
        QCOMPARE(messages_.value(0),
                 QString("The selected file is not a valid|Brightness Temperature Data File!|File Identification"));
        auto cut = test::btFile(test::kBrtCode, {22.0f}, 0, 100, test::brtRecords(1, kStart, 20));
        cut.resize(cut.size() - 5);
        QVERIFY(!w.LoadFile(QString::fromStdString(dir_->write("CUT.BRT", cut))));
        QCOMPARE(messages_.value(1), QString("The selected file is inconsistent!|File loading aborted.|File Inconsistency"));
        QVERIFY(!w.zoomOutButton()->isEnabled());
    }

    // With 3601 records one second apart, the duration is 3600 sec: the last time minus the first,
    // not the count. Three frequencies show six of the twelve channel labels, two per frequency.
    void btPanelsLegendAndButtons() {
        TBTDisp w(*files_);
        QCOMPARE(w.windowTitle(), QString("Brightness Temperature Data"));
        const auto path = dir_->write("DAY.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f, 90.0f}, 20, 90,
                                                                test::brtRecords(3, kStart, 3601)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        QCOMPARE(w.panels().text("FileName"), QString("DAY.BRT"));
        QCOMPARE(w.panels().text("Samples"), QString("3601"));
        QCOMPARE(w.panels().text("Duration"), QString("3600 sec"));
        QCOMPARE(w.panels().text("StartTime").size(), 8);
        QVERIFY(w.panels().text("StartDate").contains(":20"));
        for (int i = 1; i <= 12; ++i) {
            auto* l = w.findChild<QLabel*>(QString("Ch%1").arg(i));
            QVERIFY(l);
            QCOMPARE(!l->isHidden(), i <= 6);
        }
        QVERIFY(w.findChild<QLabel*>("Ch3")->text().contains("31.40 GHz (H)"));
        QVERIFY(w.polarisationButton()->isEnabled()); // once a file is shown
        QVERIFY(!w.zoomOutButton()->isEnabled());
        QVERIFY(!w.resolutionBox()->isEnabled()); // BRT: no sub-samples
        QCOMPARE(w.resolutionBox()->count(), 3);
        QCOMPARE(w.resolutionBox()->currentText(), QString("   1.00 sec"));
    }

    void rubberBandZoomAndZoomOutWithTheMouse() {
        TBTDisp w(*files_);
        w.resize(800, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto path = dir_->write("A.BRT", test::btFile(test::kBrtCode, {22.0f}, 20, 90, test::brtRecords(1, kStart, 3600)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        ViewerChart* chart = w.temperatureChart();
        const BtView full = w.viewer().view();

        auto drag = [&](QPoint a, QPoint b) {
            QTest::mousePress(chart, Qt::LeftButton, {}, a);
            QTest::mouseMove(chart, b);
            QTest::mouseRelease(chart, Qt::LeftButton, {}, b);
        };
        // The 4 px wide drag leaves the depth at 0, while the wider drags each add a level.
        drag({100, 40}, {104, 140}); // 4 px wide
        QCOMPARE(w.viewer().depth(), 0);
        drag({100, 40}, {300, 140});
        QCOMPARE(w.viewer().depth(), 1);
        QVERIFY(w.zoomOutButton()->isEnabled());
        drag({120, 50}, {260, 120});
        QCOMPARE(w.viewer().depth(), 2);
        QTest::mouseClick(w.zoomOutButton(), Qt::LeftButton);
        QTest::mouseClick(w.zoomOutButton(), Qt::LeftButton);
        // Two zoom outs from depth 2 must restore the first view exactly and disable the button.
        QVERIFY(w.viewer().view() == full);
        QVERIFY(!w.zoomOutButton()->isEnabled());

        // The bottom row of the plot reads the lowest values: 20 K from the 20..90 range given to
        // btFile, and −90 degrees.
        QTest::mouseMove(chart, QPoint(200, chart->chartGeometry().plotHeight()));
        QCOMPARE(w.temperatureReadout(), QString(" 20.0 K"));
        QCOMPARE(w.angleReadout(), QString("-90.0 DEG"));
    }

    // A double-click picks the zoomed view up, and the later press puts it down. The move would
    // take it before the file's start, yet it ends at kStart with its zoomed width kept, one level
    // deeper.
    void doubleClickCarriesTheViewAndKeepsItInsideTheFile() {
        TBTDisp w(*files_);
        w.resize(800, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto path = dir_->write("A.BRT", test::btFile(test::kBrtCode, {22.0f}, 20, 90, test::brtRecords(1, kStart, 3600)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        ViewerChart* chart = w.temperatureChart();
        QTest::mousePress(chart, Qt::LeftButton, {}, {200, 40});
        QTest::mouseMove(chart, {400, 140});
        QTest::mouseRelease(chart, Qt::LeftButton, {}, {400, 140});
        const BtView zoomed = w.viewer().view();
        const int right = chart->width() - 2;
        QTest::mouseDClick(chart, Qt::LeftButton, {}, {60, 100});
        QTest::mouseMove(chart, {right - 100, 100});
        QTest::mousePress(chart, Qt::LeftButton, {}, {right, 100}); // put down far to the right
        QCOMPARE(w.viewer().depth(), 2);
        QCOMPARE(w.viewer().view().start, double(kStart));
        QCOMPARE(w.viewer().view().end - w.viewer().view().start, zoomed.end - zoomed.start);
        QVERIFY(w.zoomOutButton()->isEnabled());
    }

    // Each of the 30 records holds 100 sub-samples: a sine for the first value and 120 for the
    // second. Switching to resolution 0 must change more than 100 pixels.
    void trackResolutionRedrawsWithTheChosenStep() {
        std::vector<test::BtRecord> records(30);
        for (int i = 0; i < 30; ++i) {
            records[size_t(i)].time = kStart + i;
            for (int k = 0; k < 100; ++k) {
                records[size_t(i)].temperatures.push_back(150 + 50 * std::sin(0.2 * k));
                records[size_t(i)].temperatures.push_back(120);
            }
        }
        TBTDisp w(*files_);
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.LoadFile(QString::fromStdString(dir_->write("T.TRK", test::btFile(test::kTrkCode, {22.0f}, 100, 200, records)))));
        QVERIFY(w.resolutionBox()->isEnabled());
        const QImage seconds = w.temperatureChart()->image();
        w.resolutionBox()->setCurrentIndex(0);
        QCOMPARE(w.viewer().resolution(), size_t(0));
        QVERIFY(differingPixels(seconds, w.temperatureChart()->image()) > 100);
    }

    // The main promise of the reduction: the picture of a long, unsorted file equals the
    // picture of every point drawn.
    void reducedPictureEqualsEveryPointDrawn() {
        // With n = 2 the header is 20 + 4·2 = 28 bytes and each record 12 + 8·2 = 28 bytes. The
        // time lies at 0, the four temperature channels at 4, 8, 12 and 16, and the angle chart's
        // values at 4 + 8n = 20 and 8 + 8n = 24.
        const uint32_t n = 2;
        const auto bytes = test::btFile(test::kBrtCode, {22.0f, 31.0f}, 0, 120, unsortedBrt(n));
        const auto path = dir_->write("U.BRT", bytes);
        BtViewer viewer(*files_);
        QCOMPARE(int(viewer.load(path)), int(DisplayOutcome::Shown));
        const ChartGeometry g{700, 330, 50, 30};
        const std::vector<size_t> channels{4, 8, 12, 16};
        auto check = [&](const char* what) {
            const BtView v = viewer.view();
            const QImage reduced = curvesOnly([&](CurveSink& s) { viewer.drawTemperatures(g, s); }, g, btCurveColour);
            const QImage full = referenceChart(g, v.start, v.end, v.bottom, v.top,
                                               everyPoint(bytes, 20 + 4 * n, 12 + 8 * n, v.start, v.end, channels, 1, 0, 0),
                                               btCurveColour);
            // The reduction must be exact, with zero differing pixels. The next check, over 500
            // pixels apart from a blank chart, fails if both images come out empty.
            QVERIFY2(differingPixels(reduced, full) == 0, what);
            QVERIFY2(differingPixels(reduced, blankChart(g)) > 500, what);
            const QImage angles = curvesOnly([&](CurveSink& s) { viewer.drawAngles(g, s); }, g, angleCurveColour);
            const QImage anglesFull = referenceChart(
                g, v.start, v.end, kAngleBottom, kAngleTop,
                everyPoint(bytes, 20 + 4 * n, 12 + 8 * n, v.start, v.end, {4 + 8 * n, 8 + 8 * n}, 1, 0, 0),
                angleCurveColour);
            QVERIFY2(differingPixels(angles, anglesFull) == 0, what);
        };
        check("full view");
        // Each zoom is taken inside the current view, so the second rectangle narrows the first
        // one further.
        QVERIFY(viewer.zoom(g, {300, 20}, {420, 250}));
        check("zoomed into the unsorted stretch");
        QVERIFY(viewer.zoom(g, {60, 20}, {90, 250}));
        check("a few records");
    }

    // Records 300..399 reuse the times of records 150..249, so the track steps back by 150 s. The
    // pictures are compared at each of the three resolutions.
    void reducedTrackPictureEqualsEveryPointDrawn() {
        std::vector<test::BtRecord> records(400);
        for (int i = 0; i < 400; ++i) {
            records[size_t(i)].time = kStart + (i < 300 ? i : i - 150);
            for (int k = 0; k < 100; ++k) {
                records[size_t(i)].temperatures.push_back(float(150 + 40 * std::sin(0.01 * (100 * i + k))));
                records[size_t(i)].temperatures.push_back(float(100 + (k * 7 + i) % 30));
            }
        }
        const auto bytes = test::btFile(test::kTrkCode, {22.0f}, 90, 200, records);
        BtViewer viewer(*files_);
        QCOMPARE(int(viewer.load(dir_->write("U.TRK", bytes))), int(DisplayOutcome::Shown));
        const ChartGeometry g{700, 330, 50, 30};
        for (size_t r = 0; r < 3; ++r) {
            viewer.setResolution(r);
            // A record is 12 + 100·8 = 812 bytes: 100 sub-samples of two floats from byte 12. A
            // step s keeps 100/s points per record, s·8 bytes and s·0.01 s apart; s = 5 would give
            // 20 points, 40 bytes and 0.05 s apart.
            const uint32_t step = trackResolutions()[r].subSampleStep;
            const BtView v = viewer.view();
            const QImage reduced = curvesOnly([&](CurveSink& s) { viewer.drawTemperatures(g, s); }, g, btCurveColour);
            const QImage full = referenceChart(
                g, v.start, v.end, v.bottom, v.top,
                everyPoint(bytes, 24, 812, v.start, v.end, {12, 16}, int(100 / step), 8 * step, 0.01 * step),
                btCurveColour);
            QCOMPARE(differingPixels(reduced, full), 0);
        }
    }

    void hkPictureAndRainStripEqualEveryRecordDrawn() {
        auto records = test::hkRecords(2, kStart, 5000);
        // Records 2000..2599 step back 1500 s, which makes the file unsorted.
        for (size_t i = 2000; i < 2600; ++i) records[i].time -= 1500;
        const auto bytes = test::hkdFile({22.0f, 31.0f}, records);
        HkViewer viewer(*files_);
        QCOMPARE(int(viewer.load(dir_->write("U.HKD", bytes))), int(DisplayOutcome::Shown));
        const ChartGeometry g{700, 200, 50, 6};
        const HkView v = viewer.view();
        const ValueRange t = hkDrawnRange(v, HkChart::Temperature);
        const QImage reduced = curvesOnly([&](CurveSink& s) { viewer.drawChart(HkChart::Temperature, g, s); }, g,
                                          [](int c) { return hkCurveColour(HkChart::Temperature, c); });
        // Records are 36 bytes after a 20-byte header. The three temperature curves lie at bytes
        // 4, 8 and 12, and the rain value used below lies at byte 28.
        const QImage full = referenceChart(g, v.time.start, v.time.end, t.bottom, t.top,
                                           everyPoint(bytes, 20, 36, v.time.start, v.time.end, {4, 8, 12}, 1, 0, 0),
                                           [](int c) { return hkCurveColour(HkChart::Temperature, c); });
        QCOMPARE(differingPixels(reduced, full), 0);

        // Rain strip: every record fills its stretch, later records over earlier ones.
        const ChartGeometry strip{700, 14, 50, 0};
        const QImage rain = renderHkRain(viewer, strip).image;
        QImage expected = blankChart(strip);
        {
            QPainter p(&expected);
            PainterStripSink sink(p, 0, 14);
            const LinearMap x = xMapOf(TimeScale{v.time.start, v.time.end, strip});
            const auto pts = everyPoint(bytes, 20, 36, v.time.start, v.time.end, {28}, 1, 0, 0);
            const auto& times = pts[0].times;
            // Each record fills the stretch from its own column toward the next record's column,
            // and the last record has no next. Fills are clipped to columns 50..700 and skipped
            // when nothing is left.
            for (size_t i = 0; i < times.size(); ++i) {
                const int64_t c = columnOf(x(times[i]));
                const int64_t next = i + 1 < times.size() ? columnOf(x(times[i + 1])) : 0;
                const ColumnStretch s = stripStretch(c, i + 1 < times.size() ? &next : nullptr);
                const int64_t from = std::max<int64_t>(s.from, 50), to = std::min<int64_t>(s.to, 700);
                if (from < to) sink.fill(int(from), int(to), isRaining(pts[0].values[i]));
            }
        }
        QCOMPARE(differingPixels(rain, expected), 0);
        // A pixel just inside the left edge of the plot must carry blue, so the strip is painted
        // there.
        QCOMPARE(QColor(rain.pixel(51, 5)).blue() > 0, true);
    }

    void chartGeometryOfAConstantChannel() {
        auto records = test::brtRecords(1, kStart, 600);
        for (auto& r : records) r.temperatures = {50.0f, 75.0f};
        BtViewer viewer(*files_);
        QCOMPARE(int(viewer.load(dir_->write("C.BRT", test::btFile(test::kBrtCode, {22.0f}, 0, 100, records)))),
                 int(DisplayOutcome::Shown));
        const ChartGeometry g{451, 431, 50, 30}; // plot 401 x 401: 0..100 K on rows 400..0
        const QImage image = renderBtTemperatures(viewer, g).image;
        const QColor first = btCurveColour(0), second = btCurveColour(1);
        // 50 K lies on row 200, 75 K on row 100, from the first to the last column.
        for (int x : {50, 60, 250, 450}) {
            // With 0..100 K on rows 400..0, 50 K maps to row 400 − 400·50/100 = 200 and 75 K to
            // row 100.
            QCOMPARE(QColor(image.pixel(x, 200)), first);
            QCOMPARE(QColor(image.pixel(x, 100)), second);
        }
        for (int y = 0; y < 431; ++y) {
            QVERIFY(QColor(image.pixel(20, y)) != first); // nothing left of the plot
            QVERIFY(QColor(image.pixel(49, y)) != first);
        }
        QVERIFY(QColor(image.pixel(250, 199)) != first); // one crisp row
        QVERIFY(QColor(image.pixel(250, 201)) != first);
    }

    // A resize starts the 100 ms single-shot timer and keeps the old image until the timer fires.
    // QTRY_COMPARE waits for the image that matches the new size.
    void resizeRedrawsAfterAHundredMilliseconds() {
        TBTDisp w(*files_);
        w.resize(800, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.resizeTimer()->interval(), 100);
        QVERIFY(w.resizeTimer()->isSingleShot());
        QTRY_COMPARE(w.temperatureChart()->image().size(), w.temperatureChart()->size());
        w.resize(1000, 800);
        QVERIFY(w.resizeTimer()->isActive());
        QVERIFY(w.temperatureChart()->image().size() != w.temperatureChart()->size());
        QTRY_COMPARE(w.temperatureChart()->image().size(), w.temperatureChart()->size());
    }

    // The file is cut to 200 bytes after loading, so the next Redraw finds it inconsistent and
    // stops showing it.
    void fileThatShrinksWhileShownGivesTheInconsistencyMessage() {
        TBTDisp w(*files_);
        const auto path = dir_->write("S.BRT", test::btFile(test::kBrtCode, {22.0f}, 20, 90, test::brtRecords(1, kStart, 100)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        std::filesystem::resize_file(path, 200);
        w.Redraw();
        QCOMPARE(messages_.value(0), QString("The selected file is inconsistent!|File loading aborted.|File Inconsistency"));
        QVERIFY(!w.viewer().fileDisplayed());
    }

    // A BRT file is rejected here. One byte cut off an HKD file gives this viewer's inconsistency
    // text, and 100 records give 99 sec. Two receivers show two of the six TRec and SRec labels.
    void hkMessagesPanelsAndLabels() {
        TSENSDisp w(*files_);
        QCOMPARE(w.windowTitle(), QString("Housekeeping Data"));
        const auto brt = dir_->write("A.BRT", test::btFile(test::kBrtCode, {22.0f}, 20, 90, test::brtRecords(1, kStart, 10)));
        QVERIFY(!w.LoadFile(QString::fromStdString(brt)));
        QCOMPARE(messages_.value(0), QString("The selected file is not a Housekeeping Data File!| |File Identification"));
        auto cut = test::hkdFile({22.0f}, test::hkRecords(1, kStart, 10));
        cut.pop_back();
        QVERIFY(!w.LoadFile(QString::fromStdString(dir_->write("C.HKD", cut))));
        QCOMPARE(messages_.value(1), QString("The selected file is inconsistent!|File loading aborted.|File Inconsistence"));
        QVERIFY(w.LoadFile(QString::fromStdString(dir_->write("OK.HKD", test::hkdFile({22.0f, 31.0f}, test::hkRecords(2, kStart, 100))))));
        QCOMPARE(w.panels().text("Samples"), QString("100"));
        QCOMPARE(w.panels().text("Duration"), QString("99 sec"));
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(!w.findChild<QLabel*>(QString("TRec%1").arg(k))->isHidden(), k <= 2);
            QCOMPARE(!w.findChild<QLabel*>(QString("SRec%1").arg(k))->isHidden(), k <= 2);
        }
        QVERIFY(!w.zoomOutButton()->isEnabled());
    }

    // Each viewer saves its legend and charts, axis labels included, and says where.
    void viewersSaveLegendAndChartsAsPng() {
        TBTDisp bt(*files_);
        TSENSDisp hk(*files_);
        QVERIFY(bt.LoadFile(QString::fromStdString(dir_->write("P.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 20, 90,
                                                                                    test::brtRecords(2, kStart, 100))))));
        QVERIFY(hk.LoadFile(QString::fromStdString(dir_->write("P.HKD", test::hkdFile({22.0f}, test::hkRecords(1, kStart, 100))))));
        QTemporaryDir out;
        struct Case {
            QWidget* window;
            QPushButton* button;
            QWidget* firstChart;
            QWidget* lastChart;
            QWidget* legendEntry;
        };
        const Case cases[] = {
            {&bt, bt.pngButton(), bt.findChild<QWidget*>("TempChart"), bt.findChild<QWidget*>("AngleChart"),
             bt.findChild<QWidget*>("Ch1")},
            {&hk, hk.pngButton(), hk.findChild<QWidget*>("PressChart"), hk.findChild<QWidget*>("StabChart"),
             hk.findChild<QWidget*>("TRec1")},
        };
        for (const Case& c : cases) {
            c.window->resize(900, 700);
            c.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(c.window));
            QString suggested;
            const QString path = out.filePath(c.window->objectName() + ".png");
            // The lambda captures path and suggested by reference, so it is cleared right after
            // the click.
            ModalAnswers::saveFileName = [&](const QString& s) {
                suggested = s;
                return path;
            };
            messages_.clear();
            QVERIFY(c.button && c.button->isEnabled());
            c.button->click();
            ModalAnswers::saveFileName = nullptr;
            QVERIFY(suggested.endsWith(".png"));
            QCOMPARE(messages_, QStringList{"Picture saved as|" + QDir::toNativeSeparators(path) + "|Save Picture"});
            const QImage saved(path);
            // From the legend down to the last chart's time labels.
            const int top = c.legendEntry->mapTo(c.window, QPoint(0, 0)).y();
            const int bottom = c.lastChart->mapTo(c.window, QPoint(0, c.lastChart->height())).y();
            QVERIFY2(saved.height() >= (bottom - top) * c.window->devicePixelRatioF(), qPrintable(c.window->objectName()));
            QVERIFY(saved.width() >= c.firstChart->width());
        }
    }

    // A drag on the temperature chart zooms its values and keeps the time. A drag on the stability
    // chart zooms the time and keeps the temperature range. Each drag adds one level.
    void hkDragOnTemperatureAndStabilityCharts() {
        TSENSDisp w(*files_);
        w.resize(800, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.LoadFile(QString::fromStdString(dir_->write("OK.HKD", test::hkdFile({22.0f}, test::hkRecords(1, kStart, 7200))))));
        const HkView full = w.viewer().view();
        auto drag = [&](ViewerChart* chart) {
            // 150 s of the 7199 s view, at least 10 px high.
            const ChartGeometry g = chart->chartGeometry();
            // 150 of 7199 seconds: a plot 650 px wide gives round(150·650/7199) = round(13.5) = 14
            // px.
            const int width = int(std::lround(150.0 * g.plotWidth() / 7199.0));
            const QPoint a(100, 5), b(100 + width, std::min(g.plotHeight() - 1, 60));
            QTest::mousePress(chart, Qt::LeftButton, {}, a);
            QTest::mouseMove(chart, b);
            QTest::mouseRelease(chart, Qt::LeftButton, {}, b);
        };
        drag(w.chart(HkChart::Temperature));
        QCOMPARE(w.viewer().depth(), 1);
        QVERIFY(w.viewer().view().time == full.time);
        QVERIFY(!(w.viewer().view().value(HkChart::Temperature) == full.value(HkChart::Temperature)));
        QTest::mouseClick(w.zoomOutButton(), Qt::LeftButton);
        drag(w.chart(HkChart::Stability));
        QCOMPARE(w.viewer().depth(), 1);
        QVERIFY(!(w.viewer().view().time == full.time));
        QVERIFY(w.viewer().view().value(HkChart::Temperature) == full.value(HkChart::Temperature));
        QVERIFY(w.zoomOutButton()->isEnabled());

        QTest::mouseMove(w.chart(HkChart::Pressure), QPoint(50, 0));
        QVERIFY(w.valueReadout().endsWith(" mbar"));
        // The time readout holds two "|" separators, and the date readout is 8 characters long.
        QCOMPARE(w.timeReadout().count('|'), 2);
        QCOMPARE(w.dateReadout().size(), 8);
    }

    void loadFilters() {
        // Description|pattern pairs become Qt's filter form: a description without its pattern
        // gets " (pattern)" appended, and pairs are joined with ";;".
        QCOMPARE(qtFileFilter("Housekeeping Data (*.HKD)|*.HKD"), QString("Housekeeping Data (*.HKD)"));
        QCOMPARE(qtFileFilter("A|*.X|B (*.Y)|*.Y"), QString("A (*.X);;B (*.Y)"));
    }

    void mainWindowActionsOpenTheViewers() {
        QTemporaryDir work, lock;
        TForm1::Options o;
        o.workingDirectory = work.path().toStdString();
        o.lockDirectory = lock.path().toStdString();
        TForm1 form(o);
        // installViewerWindows connects the viewer windows to the form's actions. Triggering each
        // action opens a visible child window that is found by its type.
        installViewerWindows(form);
        QVERIFY(form.action(ActionId::OpenBT)->isEnabled());
        QVERIFY(form.action(ActionId::OpenSENS)->isEnabled());
        form.action(ActionId::OpenBT)->trigger();
        form.action(ActionId::OpenSENS)->trigger();
        auto* bt = form.findChild<TBTDisp*>();
        auto* hk = form.findChild<TSENSDisp*>();
        QVERIFY(bt && bt->isVisible());
        QVERIFY(hk && hk->isVisible());
    }

private:
    // Owned per test slot: created in init, released in cleanup.
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<Files> files_;
    QStringList messages_;
};

// QTEST_MAIN builds the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(ViewerWindowsTest)
#include "viewer_windows_test.moc"
