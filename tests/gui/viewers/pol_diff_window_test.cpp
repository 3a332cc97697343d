// The brightness temperature viewer's "&Polarisation Difference": enabled once a file is
// shown, it opens the window of that file's polarisation difference, which follows the
// viewer's time range and saves its picture as the viewers do.
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/datafiles/live/live_chart_painting.h"
#include "gui/viewers/tbtdisp.h"
#include "gui/viewers/tpoldifffile.h"
#include "gui/viewers/viewer_chart.h"
#include "viewers/viewer_files.h"

using namespace kalto;

namespace {

// Every test record is stamped from this time on; record i of twoReceivers lies i seconds later,
// so 600 records span 599 s.
constexpr int32_t kStart = 820000000;

// Two receivers: receiver 0's difference is 0.5 K, receiver 1's -(i % 10) K.
std::vector<test::BtRecord> twoReceivers(uint32_t count) {
    std::vector<test::BtRecord> out(count);
    for (uint32_t i = 0; i < count; ++i) {
        out[i].time = kStart + int32_t(i);
        // The four values form two pairs, one per frequency. For record 13 the second pair is 200
        // and 200 − 3 = 197, which gives a difference of −3 K. The first pair always gives 100.5 −
        // 100.0 = 0.5 K, and that value is exact in float.
        out[i].temperatures = {100.0f, 100.5f, 200.0f, 200.0f - float(i % 10)};
    }
    return out;
}

// A curve can be split into several runs, so the sizes of all runs are added up. The tests compare
// these totals between views.
size_t points(const PolDiffPicture& p, size_t curve) {
    size_t n = 0;
    for (const PolDiffRun& run : p.curves[curve]) n += run.size();
    return n;
}

} // namespace

// init gives each slot a fresh temporary directory, a Files over it and an empty message list.
// cleanup releases them again.
class PolDiffWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Any message box the windows would open is appended to messages_ instead, so the tests can
    // compare its exact text.
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        files_ = std::make_unique<Files>(dir_->path());
        messages_.clear();
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
    }
    // The hook captures this, so it is cleared first. files_ goes before the directory it was
    // built over.
    void cleanup() {
        ModalAnswers::message = nullptr;
        files_.reset();
        dir_.reset();
    }

    void buttonOpensTheShownFilesCurvesWithTheirLegend() {
        TBTDisp w(*files_);
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.polarisationButton()->isEnabled());
        QVERIFY(!w.polarisationWindow());

        // The file has two frequencies, so the window gets two pairs and two legend entries.
        const auto path = dir_->write("PD.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 90, 210, twoReceivers(600)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        QVERIFY(w.polarisationButton()->isEnabled());
        QTest::mouseClick(w.polarisationButton(), Qt::LeftButton);
        TPolDiffFile* pd = w.polarisationWindow();
        QVERIFY(pd);
        QVERIFY(QTest::qWaitForWindowExposed(pd));
        QCOMPARE(pd->windowTitle(), QString("Polarisation Difference Data"));
        QCOMPARE(pd->findChild<QLabel*>("PDFileName")->text(), QString("PD.BRT"));
        // Frequencies are printed with two decimals, so 31.4 becomes 31.40.
        QCOMPARE(pd->legendTexts(), (QStringList{"Frq1: 22.24 GHz", "Frq2: 31.40 GHz"}));
        // The colours of the main window's live polarisation difference chart.
        QVERIFY(pd->findChild<QLabel*>("PDLegend1")->text().contains(channelColour(0).name()));
        // The first pair takes channel colour 0 and the second takes channel colour 2, not 1.
        QVERIFY(pd->findChild<QLabel*>("PDLegend2")->text().contains(channelColour(2).name()));
        QVERIFY(pd->stateText().isEmpty());

        const PolDiffPicture& shown = pd->chart()->shownPicture();
        QCOMPARE(shown.state, PolDiffFileState::Shown);
        QCOMPARE(shown.curves.size(), size_t(2));
        QVERIFY(points(shown, 0) > 0 && points(shown, 1) > 0);
        // Each point of curve 0 must equal 0.5 exactly, because every record gives the same pair.
        for (const PolDiffRun& run : shown.curves[0])
            for (const CurvePoint& p : run) QCOMPARE(p.value, 0.5f);
        // -9 .. 0.5 K, with 3 K beside each end.
        QCOMPARE(shown.axis.bottom, -12.0f);
        // The extremes are −9 and 0.5, so the axis runs from −9 − 3 = −12 to 0.5 + 3 = 3.5.
        QCOMPARE(shown.axis.top, 3.5f);
        // The picture holds the curve in its colour (anti-aliased: of its hue).
        const QImage picture = pd->chart()->picture();
        QVERIFY(!picture.isNull());
        // Anti-aliased edges mix the curve colour with the background. Pixels are therefore
        // matched by hue within 8 and saturation above 60, and unsaturated background pixels fail
        // the saturation test.
        const int hue = channelColour(0).hsvHue();
        int coloured = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c(picture.pixel(x, y));
                coloured += c.hsvSaturation() > 60 && std::abs(c.hsvHue() - hue) < 8;
            }
        // The count is printed when the check fails.
        QVERIFY2(coloured > 100, qPrintable(QString::number(coloured)));
    }

    // Zooming the viewer to about a twentieth of its time must thin curve 1 in the window, and
    // zooming out must bring back the exact count.
    void windowFollowsTheViewersTimeRange() {
        TBTDisp w(*files_);
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto path = dir_->write("Z.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 90, 210, twoReceivers(600)));
        QVERIFY(w.LoadFile(QString::fromStdString(path)));
        w.polarisationButton()->click();
        TPolDiffFile* pd = w.polarisationWindow();
        QVERIFY(pd && pd->isVisible());
        // Curve 1 changes from record to record, so its point count grows with the number of
        // records in view.
        const size_t full = points(pd->chart()->shownPicture(), 1);

        const ChartGeometry g = w.temperatureChart()->chartGeometry();
        // The rectangle leaves 10 px at the top and at the bottom, so mainly the time range
        // narrows: (width − 50) / 20 pixels wide.
        QVERIFY(w.viewer().zoom(g, {60, 10}, {60 + (g.width - 50) / 20, g.plotHeight() - 10}));
        // The window is read only after Redraw, so the new range is expected to reach it through
        // the redraw.
        w.Redraw();
        // A twentieth of the file: about 30 records, each in columns of its own.
        const PolDiffPicture& zoomed = pd->chart()->shownPicture();
        QVERIFY2(points(zoomed, 1) < full, qPrintable(QString("%1 of %2").arg(points(zoomed, 1)).arg(full)));
        // 40 leaves slack over the roughly 30 records in view.
        QVERIFY(points(zoomed, 1) <= 40);

        QVERIFY(w.viewer().zoomOut());
        w.Redraw();
        // Equality after zooming out shows that the count depends only on the range shown, not on
        // earlier views.
        QCOMPARE(points(pd->chart()->shownPicture(), 1), full);
    }

    // The records carry times but no temperatures, and the file lists no frequency. The window
    // still opens, with a state text and without a legend or curves.
    void fileWithoutPolarisationPairsSaysSo() {
        TBTDisp w(*files_);
        std::vector<test::BtRecord> records(5);
        for (int i = 0; i < 5; ++i) records[size_t(i)].time = kStart + i;
        QVERIFY(w.LoadFile(QString::fromStdString(dir_->write("N.BRT", test::btFile(test::kBrtCode, {}, 0, 0, records)))));
        w.polarisationButton()->click();
        TPolDiffFile* pd = w.polarisationWindow();
        QVERIFY(pd);
        QCOMPARE(pd->stateText(), QString("No polarisation pairs: the file holds no frequency."));
        QVERIFY(pd->legendTexts().isEmpty());
        QVERIFY(pd->chart()->shownPicture().curves.empty());
    }

    // A failed load must disable the button again, even though the previous file had enabled it.
    void aFileThatCannotBeShownDisablesTheButton() {
        TBTDisp w(*files_);
        QVERIFY(w.LoadFile(QString::fromStdString(
            dir_->write("A.BRT", test::btFile(test::kBrtCode, {22.24f}, 0, 300, test::brtRecords(1, kStart, 20))))));
        QVERIFY(w.polarisationButton()->isEnabled());
        const auto hkd = dir_->write("H.HKD", test::hkdFile({22.0f}, test::hkRecords(1, kStart, 20)));
        QVERIFY(!w.LoadFile(QString::fromStdString(hkd)));
        QVERIFY(!w.polarisationButton()->isEnabled());
    }

    void picturesSaveAsPngWithTheLegend() {
        TBTDisp w(*files_);
        QVERIFY(w.LoadFile(QString::fromStdString(
            dir_->write("S.BRT", test::btFile(test::kBrtCode, {22.24f, 31.4f}, 90, 210, twoReceivers(100))))));
        w.polarisationButton()->click();
        TPolDiffFile* pd = w.polarisationWindow();
        QVERIFY(QTest::qWaitForWindowExposed(pd));
        QTemporaryDir out;
        const QString path = out.filePath("PD.png");
        QString suggested;
        // The hook answers the save dialog: it keeps the suggested name and returns a path in the
        // temporary directory.
        ModalAnswers::saveFileName = [&](const QString& s) {
            suggested = s;
            return path;
        };
        pd->pngButton()->click();
        // The lambda captures locals by reference, so it is cleared before they go out of scope.
        ModalAnswers::saveFileName = nullptr;
        QVERIFY(suggested.endsWith("PD.png"));
        // The message joins text, native path and title with "|".
        QCOMPARE(messages_, QStringList{"Picture saved as|" + QDir::toNativeSeparators(path) + "|Save Picture"});
        const QImage saved(path);
        // The saved picture may be larger than the chart, never smaller.
        QVERIFY(saved.width() >= pd->chart()->width());
        QVERIFY(saved.height() >= pd->chart()->height());
    }

private:
    // Owned per test slot: created in init, released in cleanup.
    std::unique_ptr<test::TempDir> dir_;
    std::unique_ptr<Files> files_;
    // The message texts in the order they were shown.
    QStringList messages_;
};

// QTEST_MAIN builds the application and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(PolDiffWindowTest)
#include "pol_diff_window_test.moc"
