/*
 * Drives the calibration history window TInspCals and its fit window TSkyDipFit through Qt Test,
 * against sky-tip logs written into a temporary directory. Each test builds a LogDir and appends
 * synthetic records made by result(). It then constructs the window on that directory's Files and
 * path, loads the log, and checks labels, geometry recorded by RecordingDevice, or state changed
 * by mouse input. init routes ModalAnswers::message into messages_ so that dialog texts become
 * assertions, and cleanup removes the hook before the next test runs.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>
#include <fstream>

#include "calibration/cal_log_writer.h"
#include "common/timestamp.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/calibration/tcalplot.h"
#include "gui/calibration/tinspcals.h"
#include "gui/calibration/tskydipfit.h"
#include "recording_device.h"

using namespace kalto;
using kalto::testing::RecordingDevice;

namespace {

// Base time of every record. Offsets are in seconds, so kT0 + 7200 is two hours later and reads
// back as 12:00:00.
const int32_t kT0 = encodeTimestamp({2024, 5, 6, 10, 0, 0});

// Builds a two-channel record with three airmass points. Channel c gets system temperature tsys +
// c, so channel 0 carries exactly the value the plot tests expect; only time, status and tsys vary
// between calls.
SkyTipRecord result(int32_t time, int32_t status, float tsys) {
    SkyTipRecord r;
    r.time = time;
    r.channels = 2;
    r.airmassPoints = 3;
    for (int c = 0; c < 2; ++c) {
        r.gain[c] = 0.01f;
        r.systemTemperature[c] = tsys + c;
        r.linearCorrelation[c] = 0.995f;
        r.chi2[c] = 0.3f;
        r.noiseTemperature[c] = 500.0f;
        r.status[c] = status;
        // Four voltages, one more than the airmass points: 0.5, 0.6, 0.7, 0.8.
        for (int i = 0; i <= 3; ++i) r.voltages[c][i] = 0.5f + 0.1f * i;
        // Opacities 0.03, 0.06, 0.09 lie on the line with intercept 0 and slope 0.03 against
        // airmass 1, 2, 3.
        for (int i = 0; i < 3; ++i) r.fits[c].opacities[i] = 0.03f * (i + 1);
        r.fits[c].intercept = 0.0f;
        r.fits[c].slope = 0.03f;
    }
    r.airmass = {1.0f, 2.0f, 3.0f};
    return r;
}

// Temporary log directory that owns the Files object the windows read from; the directory and its
// logs are removed when the LogDir goes out of scope.
class LogDir {
public:
    // dir_ is declared before path_ and files_, so it already exists when path_ reads its path,
    // and files_ is then built from path_. Reordering the fields would read a directory that is
    // not yet constructed.
    LogDir() : path_(dir_.path().toStdString() + "/"), files_(path_) {}
    void add(const SkyTipRecord& r) {
        // A single receiver at 31.4 GHz, which is why the windows list two channels named 31.400
        // GHz.
        CalLogChannels config;
        config.receivers = 1;
        config.frequencies[0] = 31.4f;
        appendSkyTipResult(files_, path_, r, config);
    }
    const std::string& path() const { return path_; }
    Files& files() { return files_; }

private:
    QTemporaryDir dir_;
    std::string path_;
    Files files_;
};

} // namespace

class CalibrationWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: it starts a fresh list, and every modal message is captured instead
    // of shown, so a test can count and compare the texts.
    void init() {
        messages_.clear();
        ModalAnswers::message = [this](const QString& text) { messages_.push_back(text); };
    }
    // Clears the hook after each test so that nothing later calls a lambda holding this test
    // object.
    void cleanup() { ModalAnswers::message = nullptr; }

    void loadShowsChannelsAndCounts();
    void plotPlacesCalibrationsOnTheTimeAxis();
    void cursorReadoutNeedsTwoCalibrations();
    void timeLabelsOfASingleCalibrationStayApart();
    void zoomAndZoomOut();
    void clickOnAMarkOpensTheFit();
    void refusedAndDamagedLogsAreReported();

private:
    QStringList messages_;
};

// Two records two hours apart, the second failed. The combo box gets one entry per channel, the
// count and the first and last times cover both records, and the quantity buttons carry their
// mnemonics.
void CalibrationWindowsTest::loadShowsChannelsAndCounts() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    dir.add(result(kT0 + 7200, kSkyTipFailed, 320.0f));
    TInspCals w(dir.files(), dir.path());
    // With the polarisation source answering true, the channels are named lcp and rcp.
    w.setPolarisationSource([] { return true; });
    w.Load_Calibration_File();
    QCOMPARE(w.windowTitle(), QStringLiteral("Inspect Calibration History"));
    QCOMPARE(w.channelList()->count(), 2);
    QCOMPARE(w.channelList()->itemText(0), QStringLiteral("31.400 GHz (lcp)"));
    QCOMPARE(w.channelList()->itemText(1), QStringLiteral("31.400 GHz (rcp)"));
    QCOMPARE(w.activeChannel()->text(), QStringLiteral("31.400 GHz (lcp)"));
    QCOMPARE(w.recordCount()->text(), QStringLiteral("2"));
    QCOMPARE(w.firstCalibration()->text(), QStringLiteral("06|05|2024 || 10:00:00"));
    QCOMPARE(w.lastCalibration()->text(), QStringLiteral("06|05|2024 || 12:00:00"));
    QCOMPARE(w.quantityButton(CalQuantity::Gain)->text(), QStringLiteral("&Gain"));
    QCOMPARE(w.quantityButton(CalQuantity::SystemTemperature)->text(), QStringLiteral("&Tsys"));
    QCOMPARE(w.quantityButton(CalQuantity::NoiseTemperature)->text(), QStringLiteral("T&noise"));
    QVERIFY(messages_.isEmpty());
}

// Three records an hour apart with Tsys 300, 350 and 325 K are plotted onto a 560 by 330 picture.
// Time maps 7200 s onto columns 50 .. 550 and Tsys 300 .. 350 K onto rows 300 .. 10. So 3600 s
// gives x = 300, and 325 K gives y = 300 - 25 / 50 * 290 = 155.
void CalibrationWindowsTest::plotPlacesCalibrationsOnTheTimeAxis() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    dir.add(result(kT0 + 3600, kSkyTipSuccess, 350.0f));
    dir.add(result(kT0 + 7200, kSkyTipSuccess, 325.0f));
    TInspCals w(dir.files(), dir.path());
    w.Load_Calibration_File();
    w.quantityButton(CalQuantity::SystemTemperature)->click();
    const QSize size(560, 330); // plot 50 .. 550, rows 10 .. 300
    RecordingDevice device(size);
    {
        QPainter painter(&device);
        w.plot()->renderTo(painter, size);
    }
    const kalto::testing::RecordedPolyline* curve = nullptr;
    // The Tsys curve is taken as the last polyline with exactly one point per record.
    for (const auto& line : device.engine().polylines)
        if (line.points.size() == 3) curve = &line;
    QVERIFY(curve);
    QCOMPARE(curve->points[0], QPointF(50, 300));  // 300 K, the lowest
    QCOMPARE(curve->points[1], QPointF(300, 10));  // 350 K, the highest, one hour later
    QCOMPARE(curve->points[2], QPointF(550, 155)); // 325 K
    // An hour tick label and a 340 value label show that both axes are labelled as well.
    QVERIFY(device.findText(QStringLiteral("06.05. 11:00")));
    QVERIFY(device.findText(QStringLiteral("340")));
}

// With one calibration the cursor readout stays empty. After a second record is appended and the
// log is reloaded, hovering yields a gain in V/K and a time on the same day.
void CalibrationWindowsTest::cursorReadoutNeedsTwoCalibrations() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    TInspCals w(dir.files(), dir.path());
    w.resize(1000, 520);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseMove(w.plot(), QPoint(200, 100));
    QVERIFY(w.cursorValue()->text().isEmpty());

    dir.add(result(kT0 + 3600, kSkyTipSuccess, 350.0f));
    w.Load_Calibration_File();
    // The cursor is moved to two different pixels, so a move event reaches the plot after the
    // reload.
    QTest::mouseMove(w.plot(), QPoint(200, 100));
    QTest::mouseMove(w.plot(), QPoint(201, 100));
    QVERIFY(w.cursorValue()->text().endsWith(QStringLiteral(" V/K")));
    QVERIFY(w.cursorTime()->text().startsWith(QStringLiteral("06|05|2024 || ")));
}

// A single calibration leaves no time span to spread over. At each picture width, the time labels
// below row 300 must stay inside the picture, start right of the plot's left edge, not overlap one
// another, and include the calibration's hour.
void CalibrationWindowsTest::timeLabelsOfASingleCalibrationStayApart() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    TInspCals w(dir.files(), dir.path());
    w.Load_Calibration_File();
    for (const int width : {420, 700, 1000, 1600}) {
        const QSize size(width, 330); // the time labels stand below row 300
        RecordingDevice device(size);
        QFontMetricsF metrics(w.plot()->font());
        {
            QPainter painter(&device);
            metrics = QFontMetricsF(painter.font());
            w.plot()->renderTo(painter, size);
        }
        // Left and right end of each time label (the value labels end left of the plot).
        std::vector<std::pair<double, double>> spans;
        for (const auto& t : device.engine().texts) {
            // The recorded position is the baseline start, so the right end adds the text's
            // advance in the painter's font.
            const double right = t.position.x() + metrics.horizontalAdvance(t.text);
            // Texts below row 300 whose right end passes kLeft count as time labels; value labels
            // end left of the plot and are skipped.
            if (t.position.y() > 300 && right > CalPlotArea::kLeft) spans.emplace_back(t.position.x(), right);
        }
        QVERIFY2(!spans.empty(), qPrintable(QString::number(width)));
        // Sorting by left end lets neighbouring spans be compared pairwise in the loop below.
        std::sort(spans.begin(), spans.end());
        // Inside the picture, and clear of the value labels left of the plot.
        QVERIFY2(spans.front().first >= CalPlotArea::kLeft && spans.back().second <= width,
                 qPrintable(QString::number(width)));
        for (size_t i = 1; i < spans.size(); ++i)
            QVERIFY2(spans[i].first >= spans[i - 1].second, qPrintable(QStringLiteral("width %1, label %2").arg(width).arg(i)));
        // The hour around the calibration, in hours and minutes of its day.
        QVERIFY2(device.findText(QStringLiteral("06.05. 10:00")), qPrintable(QString::number(width)));
    }
}

// A drag from (80, 40) to (200, 120) on the plot pushes one zoom level and enables zoom out.
// Clicking zoom out pops that level and disables the button again.
void CalibrationWindowsTest::zoomAndZoomOut() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    dir.add(result(kT0 + 3600, kSkyTipSuccess, 350.0f));
    TInspCals w(dir.files(), dir.path());
    w.resize(1000, 520);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.zoomOutButton()->isEnabled());
    QTest::mousePress(w.plot(), Qt::LeftButton, {}, QPoint(80, 40));
    QTest::mouseMove(w.plot(), QPoint(200, 120));
    QTest::mouseRelease(w.plot(), Qt::LeftButton, {}, QPoint(200, 120));
    QCOMPARE(w.inspection().depth(), 1);
    QVERIFY(w.zoomOutButton()->isEnabled());
    QTest::mouseClick(w.zoomOutButton(), Qt::LeftButton);
    QCOMPARE(w.inspection().depth(), 0);
    QVERIFY(!w.zoomOutButton()->isEnabled());
}

// Clicking a mark opens the fit window with that record's status, time, correlation and channel.
// For an interfered record, the details show a voltage plot instead of a fit.
void CalibrationWindowsTest::clickOnAMarkOpensTheFit() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    dir.add(result(kT0 + 3600, kSkyTipInterference, 350.0f));
    TInspCals w(dir.files(), dir.path());
    w.resize(1000, 520);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first calibration's mark stands at the plot's left edge.
    QTest::mouseClick(w.statusStrip(), Qt::LeftButton, {}, QPoint(51, 8));
    TSkyDipFit* fit = w.fitWindow();
    QVERIFY(fit->isVisible());
    QCOMPARE(fit->windowTitle(), QStringLiteral("Sky Tipping Fit"));
    QCOMPARE(fit->statusText()->text(), QStringLiteral(" SUCCESS"));
    QCOMPARE(fit->dateTimeText()->text(), QStringLiteral(" 06|05|2024   10:00:00"));
    QCOMPARE(fit->linCorrText()->text(), QStringLiteral(" 0.995000"));
    // No polarisation source is set in this test, so the channel is named h rather than lcp.
    QCOMPARE(fit->channelText()->text(), QStringLiteral("31.400 GHz (h)"));
    const QStringList lines = fit->details()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.value(0), QStringLiteral("Tip Curve Calibration Details:"));
    // The sixth line lists the channel, its chi2 of 0.3 from result(), and the status.
    QCOMPARE(lines.value(5), QStringLiteral("31.400 GHz (h):  0.30   SUCCESS"));

    const QSize size(400, 300);
    RecordingDevice device(size);
    {
        QPainter painter(&device);
        fit->plot()->renderTo(painter, size);
    }
    QVERIFY(device.findText(QStringLiteral("Tau * 1000")));
    QVERIFY(device.findText(QStringLiteral("Airmass")));
    // The fit's red line in colour 200, 0, 0 is expected as a two-point polyline.
    bool dotted = false;
    for (const auto& line : device.engine().polylines)
        if (line.colour == QColor(200, 0, 0) && line.points.size() == 2) dotted = true;
    QVERIFY(dotted);

    // The interfered calibration has no mark; its details come without a fit.
    QVERIFY(!w.inspection().markAt(549, w.plot()->area()).has_value());
    // The argument is the record index, so 1 is the record at kT0 + 3600.
    w.showDetails(1);
    QCOMPARE(fit->plot()->view().yAxisTitle, std::string("Detector Voltage [mV]"));
    QCOMPARE(fit->statusText()->text(), QStringLiteral(" FAILED"));
}

// Cutting the last seven bytes off a two-record log leaves record 2 incomplete, so one record
// loads and one message reports the cut. Overwriting the log with eight bytes of non-log text then
// brings the file format message and empties both the channel list and the count.
void CalibrationWindowsTest::refusedAndDamagedLogsAreReported() {
    LogDir dir;
    dir.add(result(kT0, kSkyTipSuccess, 300.0f));
    dir.add(result(kT0 + 3600, kSkyTipSuccess, 350.0f));
    const std::string path = dir.path() + "CAL.LOG";
    {
        std::ifstream in(path, std::ios::binary);
        // The whole file is read before the truncating ofstream below empties it.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 7));
    }
    TInspCals w(dir.files(), dir.path());
    w.Load_Calibration_File();
    QCOMPARE(w.inspection().recordCount(), 1);
    QCOMPARE(messages_.size(), 1);
    QVERIFY(messages_[0].startsWith(QStringLiteral("CAL.LOG ends inside record 2:|1 complete records loaded")));

    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write("NOTALOG!", 8);
    }
    w.Load_Calibration_File();
    QCOMPARE(messages_.size(), 2);
    QCOMPARE(messages_[1], QStringLiteral("The file CAL.LOG is not a valid|calibration data file!|File Format"));
    QCOMPARE(w.channelList()->count(), 0);
    QVERIFY(w.recordCount()->text().isEmpty());
}

QTEST_MAIN(CalibrationWindowsTest)
#include "calibration_windows_test.moc"
