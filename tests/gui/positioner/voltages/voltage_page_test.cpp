// The "Channel Voltages" page on the offscreen platform: recording and averaging, the
// panels, scrolling, zooming, centring, the acquisition buttons and VLT files.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "fake_diag_services.h"
#include "fileio/files.h"
#include "gui/positioner/voltages/tvoltage_page.h"
#include "gui/positioner/voltages/voltage_chart.h"
#include "link/command_codes.h"
#include "positioner/voltages/monitor_rules.h"
#include "tests/gui/charts/recording_device.h"
#include "viewers/chart_geometry.h"

using namespace kalto;

namespace {

// A reading of n receivers: voltages around 1 V, temperatures 300 K, pressure 1000 hPa.
std::vector<float> reading(int n, float volts) {
    // Builds one reply's values in the order the page reads them: 2n detector voltages, n receiver
    // temperatures, then environment temperature and pressure; reading(2, 1.0f) gives {1.00, 1.01,
    // 1.02, 1.03, 300, 300, 290, 1000}.
    std::vector<float> r;
    // Each channel gets 0.01 more than the one before, so panels and loaded values can tell
    // channels apart.
    for (int c = 0; c < 2 * n; ++c) r.push_back(volts + 0.01f * static_cast<float>(c));
    for (int c = 0; c < n; ++c) r.push_back(300.0f);
    // The environment value of 290 K shows as 16.85°C, against 26.85°C for the 300 K receivers.
    r.push_back(290.0f);
    r.push_back(1000.0f);
    return r;
}

// qFatal stops the run at once on a misspelt name instead of crashing later on a null pointer.
template <class T> T* control(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
}

class VoltagePageTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // services is declared before page, so it is built first and the page's reference to it is
    // valid; members are destroyed in reverse order, so the page goes before its services.
    struct Page {
        FakeDiagServices services;
        TVoltagePage page{services};
        // Every Page starts with two receivers, the link up and the page shown at 900 by 500.
        Page() {
            services.setModel({22.235f, 31.4f});
            services.com.setLinkUp(true);
            page.resize(900, 500);
            page.show();
            page.windowShown(true);
        }
        QString text(const char* name) { return control<QLabel>(page, name)->text(); }
        QPushButton* button(const char* name) { return control<QPushButton>(page, name); }
        // Hands a reply straight to the link's listeners as if it came from the radiometer, with
        // no network involved.
        void reply(uint8_t code, const Reply& r) { services.com.notifyListeners(code, r); }
    };

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase() { files().setLogDirectory(dir_.path().toStdString() + "/"); }

    void startNeedsTheLinkAndStopsAgain() {
        Page p;
        p.services.com.setLinkUp(false);
        p.page.ButDiagStartMAClick();
        QCOMPARE(p.services.messages.value(0), QString("Not connected to radiometer!| |No Connection"));
        QVERIFY(p.button("ButDiagStartMA")->isEnabled());
        p.services.com.setLinkUp(true);
        p.page.ButDiagStartMAClick();
        // With the link up, the click queues exactly one command and switches the buttons, but
        // polling waits for the acknowledgement below.
        QCOMPARE(p.services.com.pendingCommands(), size_t(1));
        QVERIFY(!p.button("ButDiagStartMA")->isEnabled());
        QVERIFY(p.button("ButDiagStopMA")->isEnabled());
        QVERIFY(!p.button("ButDiagVertMA")->isEnabled());
        QVERIFY(!p.page.pollTimer()->isActive());
        p.reply(START_CHAN_VOLTS, AckReply{});
        QVERIFY(p.page.pollTimer()->isActive());
        p.page.ButDiagStopMAClick();
        QVERIFY(!p.page.pollTimer()->isActive());
        QVERIFY(p.button("ButDiagStartMA")->isEnabled());
        QVERIFY(p.button("ButDiagVertMA")->isEnabled());
    }

    void fiveReadingsMakeTheFirstSampleAndThePanelsShowIt() {
        Page p;
        control<QComboBox>(p.page, "MADiagIntTime")->setCurrentIndex(2); // " 5 sec"
        p.page.ButDiagStartMAClick();
        // With a 5-second integration, four readings make no sample yet; the fifth completes one,
        // averaging 0.95, 1.00, 1.05, 1.10 and 1.15 to the 1.0500 V shown, with the second channel
        // 0.01 higher at 1.0600 V.
        for (int i = 1; i <= 4; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 0.9f + 0.05f * i)});
        QCOMPARE(p.text("MADiagSamp"), QString("0"));
        QCOMPARE(p.text("MADiagMeasTime"), QString("--|--|--"));
        p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.15f)});
        QCOMPARE(p.text("MADiagSamp"), QString("1"));
        QCOMPARE(p.text("MADiagMeasTime"), QString("00|00|05"));
        QCOMPARE(p.text("HorPol"), QString("1.0500 V"));
        QCOMPARE(p.text("VertPol"), QString("1.0600 V"));
        QCOMPARE(p.text("DiagRecTemp"), QString("26.85°C"));
        QCOMPARE(p.text("DiagEnvTemp"), QString("16.85°C"));
        QCOMPARE(p.text("DiagPress"), QString("1000.0 hPa"));
    }

    void theMaximumStopsThePollAndStartAfterStopContinues() {
        Page p;
        QLineEdit* max = control<QLineEdit>(p.page, "MADiagMaxSamp");
        max->setText("50");
        emit max->editingFinished();
        // A maximum of 50 is raised to 100 and the field rewritten.
        QCOMPARE(max->text(), QString("100"));
        p.page.ButDiagStartMAClick();
        p.reply(START_CHAN_VOLTS, AckReply{});
        // 60 readings, Stop, Start and 50 more give 100 samples rather than 110: Start after Stop
        // keeps the recording, and the maximum stops polling at 100, shown as 00|01|40, that is
        // 100 seconds.
        for (int i = 0; i < 60; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        p.page.ButDiagStopMAClick();
        p.page.ButDiagStartMAClick();
        p.reply(START_CHAN_VOLTS, AckReply{});
        for (int i = 0; i < 50; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        QCOMPARE(p.page.monitor().samples(), 100);
        QVERIFY(!p.page.pollTimer()->isActive());
        // Stop stays enabled after the maximum ends polling.
        QVERIFY(p.button("ButDiagStopMA")->isEnabled());
        QCOMPARE(p.text("MADiagMeasTime"), QString("00|01|40"));
    }

    void theAxisLabelsStayInsideThePictureAndApart() {
        Page p;
        const QSize size = p.page.chart()->size();
        // The chart is painted into a device that records each text and its position, so label
        // placement can be checked without pixels.
        kalto::testing::RecordingDevice device(size);
        QFontMetricsF metrics(p.page.chart()->font());
        {
            QPainter painter(&device);
            p.page.chart()->renderTo(painter, size);
        }
        const double plotBottom = size.height() - ChartGeometry{}.bottomMargin;
        const double plotLeft = ChartGeometry{}.leftMargin;
        int timeLabels = 0;
        for (const auto& t : device.engine().texts) {
            // A label's top is its baseline y less the font ascent; allowing half a pixel, no
            // label may start above the picture.
            QVERIFY2(t.position.y() - metrics.ascent() >= -0.5, qPrintable(t.text)); // the top label was cut
            const double right = t.position.x() + metrics.horizontalAdvance(t.text);
            // Time-axis labels are texts lying below the plot bottom whose right edge reaches past
            // the left plot margin, excluding the "Time" caption; each must start no further left
            // than the margin.
            if (t.position.y() > plotBottom + metrics.ascent() / 2 && right > plotLeft && t.text != QStringLiteral("Time")) {
                QVERIFY2(t.position.x() >= plotLeft - 0.5, qPrintable(t.text));
                ++timeLabels;
            }
        }
        QVERIFY(timeLabels >= 2);
    }

    void aTenSecondSpanScrollsByQuarters() {
        Page p;
        // Index 0 is the 10-sample span; ten samples fit, so the view still starts at 0.
        control<QComboBox>(p.page, "DiagDetVoltsTimeMA")->setCurrentIndex(0);
        p.page.ButDiagStartMAClick();
        for (int i = 0; i < 10; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        QCOMPARE(p.page.chart()->view().start, 0);
        p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        // The eleventh sample moves the start to 2, not 1, as the span scrolls by a quarter step.
        QCOMPARE(p.page.chart()->view().start, 2);
        QCOMPARE(p.page.chart()->view().span, 10);
    }

    void clickingThePressurePanelCentresOnIt() {
        Page p;
        p.page.ButDiagStartMAClick();
        p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        QLineEdit* span = control<QLineEdit>(p.page, "DiagSpan");
        span->setText("0.5");
        emit span->editingFinished();
        // The span field is rewritten with a leading space and two decimals.
        QCOMPARE(span->text(), QString(" 0.50"));
        QTest::mouseClick(control<QLabel>(p.page, "DiagPress"), Qt::LeftButton);
        // The click centres the view on the 1000 hPa reading: with a vertical span of 500 the
        // bottom is 1000 − 500 / 2 = 750.
        QCOMPARE(p.page.chart()->view().offset, 750);
        QCOMPARE(p.page.chart()->view().verticalSpan, 500);
        QVERIFY(p.button("ButDiagZoomMA")->isEnabled());
        p.page.ButDiagZoomMAClick();
        // Zoom-out restores a vertical span of 5000 and disables itself until the view is narrowed
        // again.
        QCOMPARE(p.page.chart()->view().verticalSpan, 5000);
        QVERIFY(!p.button("ButDiagZoomMA")->isEnabled());
    }

    void aRubberBandZoomsOnlyWhenLargeEnough() {
        Page p;
        p.page.ButDiagStartMAClick();
        for (int i = 0; i < 20; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(2, 1.0f)});
        VoltageChart* chart = p.page.chart();
        const MonitorView before = chart->view();
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(chart, QPoint(105, 120));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(105, 120));
        // A drag only 5 pixels wide leaves the span alone and Zoom disabled.
        QCOMPARE(chart->view().span, before.span);
        QVERIFY(!p.button("ButDiagZoomMA")->isEnabled());
        QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(100, 50));
        QTest::mouseMove(chart, QPoint(200, 120));
        QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(200, 120));
        QVERIFY(chart->view().span < before.span);
        // After a 100-pixel drag, the span combo moves to the entry covering 100 pixels' worth of
        // the old span, scaled by the plot width.
        QCOMPARE(control<QComboBox>(p.page, "DiagDetVoltsTimeMA")->currentIndex(),
                 spanIndexCovering(100.0 * before.span / chart->geometry().plotWidth()));
        QVERIFY(p.button("ButDiagZoomMA")->isEnabled());
    }

    void theVerticalCursorKeepsTheWindowOpenUntilARightClick() {
        Page p;
        p.page.ButDiagVertMAClick();
        // While the vertical cursor is on, the page refuses to be left.
        QVERIFY(!p.page.allowsLeave());
        VoltageChart* chart = p.page.chart();
        QTest::mouseMove(chart, QPoint(200, chart->geometry().plotHeight() / 2));
        // At half the plot height the cursor reads 2.500 V, right-justified to seven characters.
        QCOMPARE(p.text("MADiagVertInd"), QString("2.500 V").rightJustified(7));
        QTest::mouseClick(chart, Qt::RightButton, {}, QPoint(200, 10));
        QVERIFY(p.page.allowsLeave());
    }

    void circularReceiversNameTheirPolarisations() {
        Page p;
        p.services.setModel({1.4f, 6.9f, 10.65f}, true);
        // windowShown() is called again so the page picks up the model that was changed after it
        // was built.
        p.page.windowShown(true);
        QCOMPARE(control<QLabel>(p.page, "HorPolLb")->text(), QString("Left CP:"));
        QCOMPARE(control<QLabel>(p.page, "VertPolLb")->text(), QString("Right CP:"));
        QCOMPARE(control<QComboBox>(p.page, "DiagFreqSel")->count(), 3);
        QCOMPARE(control<QComboBox>(p.page, "DiagFreqSel")->itemText(2), QString(" 10.65 GHz"));
    }

    void savedFilesLoadBackAndReplaceTheReceivers() {
        QString saved;
        {
            Page p;
            p.services.setModel({22.235f, 23.035f, 31.4f, 90.0f});
            p.page.windowShown(true);
            p.page.ButDiagVoltSaveMAClick();
            // Saving an empty recording is refused with a message.
            QCOMPARE(p.services.messages.value(0), QString("No samples to save!| |Saving File..."));
            p.page.ButDiagStartMAClick();
            // reading(4, …) gives 4 × 2 + 4 + 2 = 14 values per reply, and each reply here makes
            // one sample.
            for (int i = 0; i < 30; ++i) p.reply(GET_CHAN_VOLTS, ChannelVoltagesReply{reading(4, 0.5f + 0.01f * i)});
            p.page.setFileChooser([&](const QString& title, const QString&, bool save) {
                // The chooser answers only the save dialog with that title; any other request gets
                // an empty name.
                return save && title == "Save Detector Voltage File" ? path("RUN1") : QString();
            });
            p.page.ButDiagVoltSaveMAClick();
            saved = path("RUN1.VLT");
            // The save label shows the full path with ".VLT" added.
            QCOMPARE(p.text("DiagVoltSaveFileMA"), saved);
        }
        // The first page and its services are gone by now; only the file on disk carries over to
        // this six-receiver page.
        Page p;
        p.services.setModel({1.4f, 6.9f, 10.65f, 18.7f, 23.8f, 36.5f});
        p.page.windowShown(true);
        p.page.setFileChooser([&](const QString&, const QString&, bool) { return path("missing.VLT"); });
        p.page.ButDiagVoltLoadMAClick();
        QCOMPARE(p.services.messages.value(0),
                 QString("File does not exist or is not a detector voltage file!| |Reading File..."));
        p.page.setFileChooser([&](const QString&, const QString&, bool) { return saved; });
        p.page.ButDiagVoltLoadMAClick();
        // Loading the four-receiver file replaces the page's six receivers in the link's model.
        QCOMPARE(p.services.com.snapshot().model.receivers, 4);
        QCOMPARE(control<QComboBox>(p.page, "DiagFreqSel")->count(), 4);
        QCOMPARE(p.text("MADiagSamp"), QString("30"));
        QCOMPARE(p.text("DiagVoltLoadFileMA"), QString("RUN1.VLT"));
        QCOMPARE(p.page.monitor().chartState(), ChartState::FromFile);
        // Channel 7 of the 30th sample (index 29) is that reading's base 0.5 + 0.29 plus 7 × 0.01.
        QCOMPARE(p.page.monitor().value(7, 29), 0.5f + 0.01f * 29 + 0.07f);
        // Start after a file load begins a new recording.
        p.page.ButDiagStartMAClick();
        // Start after a load clears the loaded samples and records afresh.
        QCOMPARE(p.page.monitor().samples(), 0);
        QCOMPARE(p.page.monitor().chartState(), ChartState::Recorded);
    }
};

} // namespace

QTEST_MAIN(VoltagePageTest)
#include "voltage_page_test.moc"
