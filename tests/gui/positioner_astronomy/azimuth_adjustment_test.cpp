/*
 * Tests the sun-scan adjustment window with every service it uses bound to a fixture field: a
 * fixed clock at midsummer noon, a recorder for clock settings, a link state the tests edit
 * directly, a positioner flag, and lists that collect queued command codes, messages and
 * questions. init() rebuilds all of these and a shown window for each test, and cleanup() destroys
 * the window and unhooks the modal answers. Tests drive the window by clicking named controls,
 * emitting editingFinished, calling LocTimerTimer() for a timer tick and feeding adjustment
 * replies by hand, then check labels, requests and the operating mode.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/host_config.h"
#include "app/operating_mode.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/positioner/astronomy/tazimuthadjustment.h"
#include "gui/positioner/astronomy/tscanplot.h"
#include "link/command_codes.h"
#include "positioner/astronomy/location_archive.h"
#include "positioner/astronomy/sky_positions.h"

using namespace kalto;

namespace {
// Midsummer noon at the station: the sun stands some 63 degrees high.
const CalendarTime kNoon{2024, 6, 21, 12, 0, 0};
} // namespace

class AzimuthAdjustmentTest : public QObject {
    Q_OBJECT
private slots:
    // Every field is reset here, so a value one test changes, such as link_ or clock_, never
    // reaches the next test.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        configDir_ = dir_->path().toStdString() + "/";
        files_ = std::make_unique<Files>(configDir_);
        config_ = HostConfig{};
        config_.stationLocation = "Lindenfeld";
        config_.latitude = 50.0f;
        config_.longitude = 7.0f;
        // Scans move the mode out of standby and back, so each test starts from standby.
        mode_.set(kModeStandby);
        clock_.set(kNoon);
        setter_ = RecordingClockSetter{};
        link_ = LinkState{};
        link_.linkUp = true;
        link_.model.receivers = 2;
        link_.model.frequencies[0] = 22.24f;
        link_.model.frequencies[1] = 31.4f;
        positioner_ = true;
        queued_.clear();
        station_.clear();
        messages_.clear();
        questions_.clear();
        answer_ = true;
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
        ModalAnswers::decide = [this](const QString& t) {
            questions_ << t;
            return answer_;
        };
        // The lambdas capture this; the link lambda returns link_ by value on each call, so a
        // test's edits to link_ take effect at the next timer tick.
        window_ = std::make_unique<TAzimuthAdjustment>(TAzimuthAdjustment::Services{
            *files_, configDir_, config_, mode_, clock_, [this](const CalendarTime& t) { setter_.setUtc(t); },
            [this] { return link_; },
            [this] { return positioner_; }, [this](uint8_t code) { queued_ << code; },
            [this](const AdjustmentScanRequest& r) { request_ = r; },
            [this](const QString& s) { station_ = s; }});
        window_->show();
    }
    void cleanup() {
        window_.reset();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
    }

    void showsEveryPositionForTheStationAtTheClocksTime() {
        const auto expected = astro::skyPositions(kNoon, {50.0, 7.0});
        const char* panels[] = {"SolarPos", "MoonPos", "MercuryPos", "VenusPos", "MarsPos",
                                "JupiterPos", "SaturnPos", "UranusPos", "NeptunePos", "FixedStarPos"};
        // The panel names are listed in the same order as the bodies in skyPositions(); the last
        // one is the fixed star.
        for (int b = 0; b < astro::kBodyCount; ++b)
            QCOMPARE(label(panels[b])->text(), QString::fromStdString(astro::panelText(expected[b])));
        QCOMPARE(label("Time")->text(), QString("12|00|00"));
        QCOMPARE(label("Date")->text(), QString("21|06|2024"));
        QCOMPARE(edit("LatDeg")->text(), QString::fromUtf8("50\u00b0"));
        QCOMPARE(edit("LongEW")->text(), QString("E"));
        // Positions are refreshed only while the window is shown; hiding it stops the timer.
        QVERIFY(window_->positionTimer()->isActive());
        window_->hide();
        QVERIFY(!window_->positionTimer()->isActive());
    }

    void theStarFollowsItsFields() {
        edit("AstroRA")->setText(" 250.5\u00b0");
        edit("AstroDecl")->setText(" -10.0\u00b0");
        // The star's right ascension and declination are read from their fields at the next tick.
        window_->LocTimerTimer();
        const auto expected = astro::skyPositions(kNoon, {50.0, 7.0}, {250.5, -10.0});
        QCOMPARE(label("FixedStarPos")->text(), QString::fromStdString(astro::panelText(expected[9])));
    }

    void aGpsFixSetsTheClockAndGivesTheStation() {
        link_.status.gpsPresent = 1;
        link_.status.lastGpsFix = 1000;
        // A present receiver, a non-zero last fix and a position together make the window take the
        // GPS time and place.
        link_.status.hasPosition = true;
        link_.status.latitude = -33.5f;
        link_.status.longitude = -70.25f;
        link_.status.radiometerTime = encodeTimestamp(kNoon);
        window_->LocTimerTimer();
        QCOMPARE(setter_.calls, 1);
        QCOMPARE(setter_.last.hour, 12);
        // −33.5 is written as 33° 30' S, and the fields are locked while GPS supplies them.
        QCOMPARE(edit("LatDeg")->text(), QString::fromUtf8("33\u00b0"));
        QCOMPARE(edit("LatMin")->text(), QString("30'"));
        QCOMPARE(edit("LatNS")->text(), QString("S"));
        QCOMPARE(edit("LongEW")->text(), QString("W"));
        QVERIFY(!edit("LatDeg")->isEnabled());
        QVERIFY(!button("AddToArchiveBut")->isEnabled());
        const auto expected = astro::skyPositions(kNoon, {-33.5, -70.25});
        QCOMPARE(label("SolarPos")->text(), QString::fromStdString(astro::panelText(expected[0])));
        // With the fix count back at 0, the clock is not set again and the fields return to the
        // configured station at 50° N.
        link_.status.lastGpsFix = 0;
        window_->LocTimerTimer();
        QCOMPARE(setter_.calls, 1);
        QVERIFY(edit("LatDeg")->isEnabled());
        QCOMPARE(edit("LatNS")->text(), QString("N"));
    }

    void locationFieldsAreClampedAndRewritten() {
        edit("LatDeg")->setText("95");
        edit("LatMin")->setText("75");
        edit("LatSec")->setText("30");
        emit edit("LatDeg")->editingFinished();
        // Degrees are clamped to 89 and minutes to 59, and each field gets its unit sign back; the
        // latitude is then 89 + 59/60 + 30/3600.
        QCOMPARE(edit("LatDeg")->text(), QString::fromUtf8("89\u00b0"));
        QCOMPARE(edit("LatMin")->text(), QString("59'"));
        QCOMPARE(edit("LatSec")->text(), QString("30\""));
        QCOMPARE(window_->latitude(), 89 + 59 / 60.0 + 30 / 3600.0);
        edit("LongEW")->setText("w");
        emit edit("LongEW")->editingFinished();
        // A lowercase "w" is not taken and the field falls back to "E"; only "W" makes the
        // longitude negative.
        QCOMPARE(edit("LongEW")->text(), QString("E"));
        edit("LongEW")->setText("W");
        emit edit("LongEW")->editingFinished();
        QVERIFY(window_->longitude() < 0);
        // Each accepted field is written straight into the host configuration.
        QCOMPARE(config_.longitude, static_cast<float>(window_->longitude()));
        edit("Location")->setText("Payerne");
        emit edit("Location")->editingFinished();
        QCOMPARE(config_.stationLocation, std::string("Payerne"));
    }

    void theArchiveListsAddsSelectsOverwritesAndDeletes() {
        // The first add stores the initial Lindenfeld station.
        button("AddToArchiveBut")->click();
        QCOMPARE(messages_, QStringList({"New location entry added to archive.| |Location Archive"}));
        edit("Location")->setText("Davos");
        edit("LatDeg")->setText("46");
        edit("LatMin")->setText("48");
        emit edit("LatDeg")->editingFinished();
        button("AddToArchiveBut")->click();
        auto* list = widget<QListWidget>("LocArchive");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("Davos"));

        // Selecting a row copies the entry into the fields and reports the station string to the
        // service.
        list->setCurrentRow(0);
        QCOMPARE(edit("Location")->text(), QString("Lindenfeld"));
        QCOMPARE(window_->latitude(), 50.0);
        QCOMPARE(station_, QString::fromUtf8("50\u00b000'00\" N, 07\u00b000'00\" E"));

        edit("Location")->setText("Lindenfeld Ost");
        button("OverwriteEntryBut")->click();
        QCOMPARE(questions_.last(), QString("Are you sure to overwrite the current location entry?| |Overwrite"));
        QCOMPARE(list->item(0)->text(), QString("Lindenfeld Ost"));

        // Deleting removes the selected entry after a question; the rest of the list moves up.
        button("DelFromArchiveBut")->click();
        QCOMPARE(questions_.last(), QString("Are you sure to delete the current location entry?| |Delete"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString("Davos"));
        list->setCurrentRow(0);
        button("DelFromArchiveBut")->click();
        QCOMPARE(list->count(), 0);
        QFile file(QString::fromStdString(configDir_ + astro::kLocationArchiveName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // After the last entry is deleted the archive file remains and holds four zero bytes.
        QCOMPARE(file.readAll(), QByteArray(4, '\0'));
    }

    // Three clicks are refused in turn for no link, no positioner and a sun too low at 23:00 in
    // December; nothing is queued and the mode stays standby.
    void aScanIsRefusedWithoutLinkSunOrPositioner() {
        link_.linkUp = false;
        button("butStartScan")->click();
        positioner_ = false;
        link_.linkUp = true;
        button("butStartScan")->click();
        clock_.set({2024, 12, 21, 23, 0, 0});
        window_->LocTimerTimer();
        button("butStartScan")->click();
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection",
                                         "No positioner found!| |No Positioner",
                                         "The sun's elevation angle is too low for scanning.|Operation "
                                         "aborted...|Sun out of Range"}));
        QVERIFY(queued_.isEmpty());
        QCOMPARE(mode_.get(), uint8_t(kModeStandby));
    }

    void aScanRunsToItsLastPointAndShowsTheMisalignment() {
        // Index 3 is a 15-degree span; at 0.5 degrees a point that makes 31 points, from −7.5 to
        // +7.5 around the sun.
        combo("AziScanSpan")->setCurrentIndex(3); // 15 degrees
        button("butStartScan")->click();
        QCOMPARE(queued_, QList<uint8_t>({START_AZEL_ADJ}));
        QCOMPARE(request_.points, 31);
        QCOMPARE(request_.spanDegrees, 15.0f);
        QCOMPARE(request_.elevationScan, uint8_t(0));
        QCOMPARE(mode_.get(), uint8_t(kModeAdjustmentScan));
        QVERIFY(!button("butStartScan")->isEnabled());
        QVERIFY(!combo("AziScanSpan")->isEnabled());
        QVERIFY(!button("ElAzToggleBut")->isEnabled());
        QVERIFY(button("butTermScan")->isEnabled());

        // A reply outside the tables is ignored.
        window_->adjustmentDataArrived(point(200, 180.0f, 500.0f, 10.0f));
        window_->adjustmentDataArrived(withValues(point(3, 180.0f, 500.0f, 10.0f), 13));
        QCOMPARE(window_->scan().lastIndex(), -1);

        // The sun stands at 180; receiver 1 peaks at point 16, receiver 2 at point 10.
        for (int i = 0; i < 30; ++i) window_->adjustmentDataArrived(point(i, 180.0f, i == 16 ? 900 : 20, i == 10 ? 900 : 20));
        QCOMPARE(mode_.get(), uint8_t(kModeAdjustmentScan));
        QCOMPARE(widget<TScanPlot>("ScanPlot")->points().size(), size_t(30));
        QCOMPARE(label("Azi")->text(), QString::fromUtf8(" 180.00\u00b0"));
        window_->adjustmentDataArrived(point(30, 180.0f, 20, 20));
        QCOMPARE(mode_.get(), uint8_t(kModeStandby));
        QVERIFY(window_->scanFinished());
        // 180 - (180 - 7.5 + 16 * 0.5) = -0.5: the real sun lies left of where the mount looked.
        QCOMPARE(label("MisAlign")->text(), QString::fromUtf8("  -0.50\u00b0 (turn CW)"));
        QVERIFY(button("butStartScan")->isEnabled());
        combo("Rec")->setCurrentIndex(1);
        // For receiver 2, peaking at point 10: 180 − (172.5 + 10 × 0.5) = 2.5, a turn
        // counter-clockwise.
        QCOMPARE(label("MisAlign")->text(), QString::fromUtf8("   2.50\u00b0 (turn CCW)"));
    }

    void anElevationScanTurnsUpOrDown() {
        button("ElAzToggleBut")->click();
        QCOMPARE(window_->windowTitle(), QString("Adjust Elevation"));
        QCOMPARE(label("SpanLabel")->text(), QString("Elev. Span:"));
        QCOMPARE(label("MisAlignLabel")->text(), QString("(Real Elevat. -- Pos. Elevat.)"));
        QCOMPARE(button("ElAzToggleBut")->text(), QString("&Azimuth"));
        // Index 0 is 2 degrees: 21 points 0.1 apart, from −1 to +1.
        combo("AziScanSpan")->setCurrentIndex(0); // 2 degrees: 21 points of 0.1
        button("butStartScan")->click();
        QCOMPARE(request_.points, 21);
        QCOMPARE(request_.elevationScan, uint8_t(1));
        for (int i = 0; i < 21; ++i) window_->adjustmentDataArrived(point(i, 60.0f, i == 4 ? 700 : 30, 30));
        // The peak at point 4 gives 60 − (59 + 4 × 0.1) = 0.6, a turn down.
        QCOMPARE(label("MisAlign")->text(), QString::fromUtf8("   0.60\u00b0 (turn dwn)"));
        button("ElAzToggleBut")->click();
        QCOMPARE(window_->windowTitle(), QString("Adjust Azimuth"));
        QCOMPARE(button("ElAzToggleBut")->text(), QString("&Elevation"));
    }

    void noValueAboveZeroShowsNoMisalignment() {
        combo("AziScanSpan")->setCurrentIndex(0);
        button("butStartScan")->click();
        // With every value 0 or negative there is no peak, and the misalignment label stays empty.
        for (int i = 0; i < 21; ++i) window_->adjustmentDataArrived(point(i, 60.0f, 0, -5));
        QVERIFY(window_->scanFinished());
        QCOMPARE(label("MisAlign")->text(), QString());
    }

    void terminateAsksThenStopsAndTheAcknowledgementEndsThePoll() {
        button("butStartScan")->click();
        answer_ = false;
        // A declined question queues nothing and leaves the scan running.
        button("butTermScan")->click();
        QCOMPARE(queued_, QList<uint8_t>({START_AZEL_ADJ}));
        answer_ = true;
        button("butTermScan")->click();
        QCOMPARE(questions_.last(), QString("Are you sure to terminate the scan?| |Terminate"));
        QCOMPARE(queued_, QList<uint8_t>({START_AZEL_ADJ, TERM_ADJ_SCAN}));
        QVERIFY(button("butStartScan")->isEnabled());
        QVERIFY(!button("butTermScan")->isEnabled());
        QVERIFY(!window_->scanFinished());
        // The mode stays in adjustment scan after the terminate command until the acknowledgement
        // arrives through scanTerminated().
        QCOMPARE(mode_.get(), uint8_t(kModeAdjustmentScan));
        window_->scanTerminated();
        QCOMPARE(mode_.get(), uint8_t(kModeStandby));
        // Points still on their way are not taken into a scan that was ended.
        window_->adjustmentDataArrived(point(0, 180.0f, 50, 50));
        QCOMPARE(window_->scan().lastIndex(), -1);
    }

private:
    // Builds one reply at noon for the given point; its four channel values are receiver 1's at
    // index 0 and receiver 2's at index 2, with 1.0 between them.
    static AdjustmentDataReply point(int index, float sunAngle, float first, float second) {
        AdjustmentDataReply r;
        r.time = encodeTimestamp(kNoon);
        r.azimuth = 180.0f;
        r.elevation = 60.0f;
        r.newPoint = true;
        r.pointIndex = index;
        r.pointAngle = sunAngle;
        r.channels = {first, 1.0f, second, 1.0f};
        return r;
    }
    // Pads the channel list with 1.0 up to count, or cuts it down to count.
    static AdjustmentDataReply withValues(AdjustmentDataReply r, size_t count) {
        r.channels.resize(count, 1.0f);
        return r;
    }
    // Stops the run with qFatal on a missing name instead of returning null.
    template <typename W>
    W* widget(const char* name) const {
        W* w = window_->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    QLabel* label(const char* name) const { return widget<QLabel>(name); }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return widget<QPushButton>(name); }
    QComboBox* combo(const char* name) const { return widget<QComboBox>(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::string configDir_;
    std::unique_ptr<Files> files_;
    HostConfig config_;
    OperatingMode mode_;
    FixedClock clock_;
    RecordingClockSetter setter_;
    LinkState link_;
    bool positioner_ = true;
    QList<uint8_t> queued_;
    AdjustmentScanRequest request_;
    QString station_;
    QStringList messages_, questions_;
    bool answer_ = true;
    std::unique_ptr<TAzimuthAdjustment> window_;
};

QTEST_MAIN(AzimuthAdjustmentTest)
#include "azimuth_adjustment_test.moc"
