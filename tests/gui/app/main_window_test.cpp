/*
 * Tests the main window TForm1 by building one form per test in a fresh temporary working
 * directory, with a separate temporary lock directory. The tests check the window's title,
 * directories, status bars, menus, action guards, shutdown questions, size files, timers, clock
 * tick, file-error warning and window centring. ModalAnswers::message appends every reported text
 * to messages_, and each test that needs yes/no answers installs its own ModalAnswers::decide.
 * init must run before form(), because the form is built lazily on first use. That lets a test
 * write KALTO.CFG or MainFormSize.DAT, take the instance lock or pin the host clock before
 * construction. cleanup destroys the form first and only then clears the answer hooks and the
 * clock.
 */
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "app/config_file.h"
#include "app/instance_lock.h"
#include "common/clock.h"
#include "fileio/files.h"
#include "gui/app/instance_panels.h"
#include "gui/app/main_actions.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tappsize.h"
#include "gui/app/tform1.h"
#include "gui/app/tmatrixfile.h"
#include "gui/app/tokmess.h"
#include "gui/app/twarning.h"
#include "gui/app/window_placement.h"

using namespace kalto;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never matches expected
// non-empty content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY inside this void helper returns only from the helper on failure; the failure is still
// recorded for the calling test.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Encodes each value as four little-endian bytes, low byte first, through uint32_t so negative
// values shift well-defined. For example, {8, 1280, 1024} gives 12 bytes, and 1280 = 0x500 becomes
// 00 05 00 00.
QByteArray int32s(std::initializer_list<int32_t> values) {
    QByteArray out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return out;
}

// Collects the texts of non-separator entries one level inside each top-level menu; top-level
// actions without a menu are skipped.
QStringList menuCaptions(QMenuBar* bar) {
    QStringList captions;
    for (QAction* top : bar->actions())
        if (top->menu())
            for (QAction* a : top->menu()->actions())
                if (!a->isSeparator()) captions << a->text();
    return captions;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so each gets new, empty directories and
    // a cleared messages_. It also discards any file error mark left pending from an earlier test.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid() && lockDir_->isValid());
        // Makes the temporary directory current, so anything the form resolves against the current
        // directory lands there too.
        QDir::setCurrent(dir_->path());
        messages_.clear();
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
        ModalAnswers::decide = nullptr;
        files().takeFileErrorMark();
    }
    // The form is reset first, while the answer hooks and clock it may use during destruction are
    // still set.
    void cleanup() {
        form_.reset();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
        setHostClock(nullptr);
    }

    // The fresh directory holds no KALTO.CFG, so these are the form's built-in defaults. The empty
    // lock directory makes this the single instance.
    void titleAndStartingState() {
        TForm1& f = form();
        QCOMPARE(f.windowTitle(), QString("ORVEN-KALTO Dual Polarisation Radiometer (Version 8.02)"));
        QCOMPARE(f.hostVersion(), 8.02f);
        QCOMPARE(f.connectionText(), std::string("TCP / IP: "));
        QCOMPARE(f.config().latitude, 50.0f);
        QCOMPARE(f.config().longitude, 7.0f);
        QCOMPARE(f.config().modelNumber, 4);
        QCOMPARE(f.config().stationLocation, std::string("ORVEN Lindenfeld"));
        QVERIFY(f.singleInstance());
        QVERIFY(!f.instancePanelsVisible());
    }

    void directoriesAreCreatedBelowTheWorkingDirectory() {
        // Called only for its side effect: constructing the form creates the tree below the
        // working directory.
        form();
        for (const char* d : {"DATA", "LOG", "CONFIG", "TEMP", "DATA/QUICKLOOKS", "MDF_MBF", "RETRIEVALS", "RADIOMETER PC"})
            QVERIFY2(QDir(dir_->filePath(d)).exists(), d);
        QCOMPARE(QString::fromStdString(form().dirs().config), dir_->path() + "/CONFIG/");
    }

    void statusBarsHaveTheirFieldsAndWidths() {
        TForm1& f = form();
        const auto lower = f.findChild<QStatusBar*>("StatusBar1")->findChildren<QLabel*>();
        const auto upper = f.findChild<QStatusBar*>("StatusBar2")->findChildren<QLabel*>();
        // Skips the LocTime and LocDate clock labels, whose text depends on the time. A width is
        // recorded only when minimum equals maximum (a fixed width); otherwise it is -1, so a
        // stretching field fails the comparison.
        auto fields = [](const QList<QLabel*>& labels) {
            QList<QPair<QString, int>> out;
            for (QLabel* l : labels)
                if (l->objectName() != "LocTime" && l->objectName() != "LocDate") out << qMakePair(l->text(), l->minimumWidth() == l->maximumWidth() ? l->minimumWidth() : -1);
            return out;
        };
        const QList<QPair<QString, int>> wantLower = {
            {"Message:", 400}, {"Mode: DISCONNECTED", 250}, {"COM:", 180}, {"Posi. Port: NONE", 150}};
        const QList<QPair<QString, int>> wantUpper = {{"TCP / IP:", 400}, {">:", 100}, {"<:", 100}};
        QCOMPARE(fields(lower), wantLower);
        QCOMPARE(fields(upper), wantUpper);
        f.setStatusField(StatusField::Mode, "Mode: STANDBY");
        QCOMPARE(f.statusField(StatusField::Mode), QString("Mode: STANDBY"));
    }

    void menusShowOperatorCaptionsAndEveryEntryHasAHint() {
        const QStringList captions = menuCaptions(form().menuBar());
        // Operator captions must be present; the next loop checks that internal action names never
        // appear as captions.
        for (const char* c :
             {"&Connect", "&Serial Configuration", " Define Measurement Parameters", "SendMDF / MBF to Radiometer",
              "Transfer Data Files", "Manual Control", "Open Brightness Temp. File", "Open Housekeeping File",
              "Halt Measurement", "Continue Measurement", "Terminate Measurement", "Absolute Calibration History",
              "Automatic Calibration History", "Define Application Screen Size", "Emergency Positioner Stop",
              "&Quit"})
            QVERIFY2(captions.contains(c), c);
        for (const char* internal : {"Measurement Definition", "Send Configuration", "StopMeasurement",
                                     "ContinueMeasurement", "ConcatFiles", "DataDirectory", "CutConnection",
                                     "DataTrans", "AbsolutCal", "SaveConfiguration", "AdjustAzimuth", "Quit"})
            QVERIFY2(!captions.contains(internal), internal);
        // Every entry of mainActions must carry a non-empty tooltip, not just the two checked by
        // text below.
        for (const ActionSpec& entry : mainActions())
            QVERIFY2(!form().action(entry.id)->toolTip().isEmpty(), entry.name);
        QCOMPARE(form().action(ActionId::StopMeasurement)->toolTip(), QString("Halt Running Batch"));
        QCOMPARE(form().action(ActionId::ContinueMeasurement)->toolTip(), QString("Continue Interrupted Batch"));
    }

    // Until setActionHandler registers a handler, triggering an enabled action reports "not
    // available" instead of doing anything. Once a handler is registered, it runs and nothing is
    // reported.
    void anActionWithoutItsWindowSaysSoUntilOneIsRegistered() {
        TForm1& f = form();
        QAction* def = f.action(ActionId::MeasureDef);
        QVERIFY(def->isEnabled());
        def->trigger();
        QCOMPARE(messages_, QStringList{"This function is not available yet| |Define Measurement Parameters"});
        int opened = 0;
        f.setActionHandler(ActionId::MeasureDef, [&] { ++opened; });
        messages_.clear();
        def->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(messages_.isEmpty());
        QVERIFY(f.action(ActionId::SaveConfiguration)->isEnabled());
        QVERIFY(f.action(ActionId::ScreenSize)->isEnabled());
    }

    // The question wording depends only on the storingSamples hook; both rows expect the same text
    // for the Close button and for Quit.
    void quitAsksTheShutdownQuestionLikeTheCloseButton_data() {
        QTest::addColumn<bool>("storing");
        QTest::addColumn<QString>("question");
        QTest::newRow("idle") << false << "You really want to leave the program?| |Leave Program";
        QTest::newRow("storing") << true
                                 << "You really want to leave the program? Storing of the measurement data stops,|"
                                    "the radiometer goes on measuring.|Leave Program";
    }
    void quitAsksTheShutdownQuestionLikeTheCloseButton() {
        QFETCH(bool, storing);
        QFETCH(QString, question);
        TForm1& f = form();
        f.hooks().storingSamples = [storing] { return storing; };
        QStringList asked;
        bool answer = false;
        // Records each question and answers with the current value of answer, so the first Quit is
        // refused and the second accepted.
        ModalAnswers::decide = [&](const QString& t) {
            asked << t;
            return answer;
        };
        f.show();
        f.action(ActionId::Quit)->trigger();
        QVERIFY(f.isVisible());
        answer = true;
        f.action(ActionId::Quit)->trigger();
        QVERIFY(!f.isVisible());
        QCOMPARE(asked, QStringList({question, question}));
        // Accepting the quit saves the configuration, so KALTO.CFG exists only after the second
        // trigger.
        QVERIFY(QFile::exists(dir_->filePath("CONFIG/KALTO.CFG")));
    }

    void automaticSizeKeepsTheFramedWindowOnTheScreen() {
        TForm1& f = form();
        // Asks for twice the screen size. For a 1920-wide screen with 1920 available, the width is
        // max(1024, min(3840, 1920)) = 1920.
        f.layOutFor(f.screen()->size() * 2);
        f.show();
        const QRect room = f.screen()->availableGeometry();
        // Never below the smallest layout; within the screen wherever the screen allows.
        QCOMPARE(f.width(), std::max(1024, std::min(f.screen()->size().width() * 2, room.width())));
        QVERIFY(f.height() >= 720);
        if (room.height() > 760) QVERIFY(f.frameGeometry().height() <= room.height());
    }

    // DataTrans and StopPositioner both need the LAN link, and StopPositioner also needs a
    // positioner. The LAN check comes first: with no link, StopPositioner reports "Not connected",
    // not "No positioner".
    void guardedActionsRefuseWhileTheLinkIsDown() {
        TForm1& f = form();
        int transfers = 0, stops = 0;
        f.setActionHandler(ActionId::DataTrans, [&] { ++transfers; });
        f.setActionHandler(ActionId::StopPositioner, [&] { ++stops; });
        bool lan = false, positioner = false;
        f.hooks().lanLinkUp = [&] { return lan; };
        f.hooks().positionerPresent = [&] { return positioner; };

        f.action(ActionId::DataTrans)->trigger();
        f.action(ActionId::StopPositioner)->trigger();
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection",
                                         "Not connected to radiometer!| |No Connection"}));
        QCOMPARE(transfers + stops, 0);

        lan = true;
        messages_.clear();
        f.action(ActionId::StopPositioner)->trigger();
        QCOMPARE(messages_, QStringList{"No positioner detected!| |No Positioner"});
        positioner = true;
        f.action(ActionId::StopPositioner)->trigger();
        f.action(ActionId::DataTrans)->trigger();
        QCOMPARE(stops, 1);
        QCOMPARE(transfers, 1);
    }

    // Right after construction only StartTimer and MeasurementTimer run; the other timers wait to
    // be started by later events.
    void timersHaveTheirIntervalsAndStartStates() {
        TForm1& f = form();
        struct Want { MainTimer t; int ms; bool active; };
        for (Want w : {Want{MainTimer::StartTimer, 500, true}, Want{MainTimer::LocTimeDate, 1000, false},
                       Want{MainTimer::Connecting, 100, false}, Want{MainTimer::RepeatLAN, 5000, false},
                       Want{MainTimer::MeasurementTimer, 500, true}, Want{MainTimer::Blink, 250, false}}) {
            QCOMPARE(f.timer(w.t)->interval(), w.ms);
            QCOMPARE(f.timer(w.t)->isActive(), w.active);
        }
    }

    void secondInstanceShowsThePanelsUntilDoubleClicked() {
        // Holding the lock in the same lock directory before the form is built makes the form
        // start as a second instance.
        InstanceLock first(lockDir_->path().toStdString());
        QVERIFY(first.firstInstance());
        TForm1& f = form();
        QVERIFY(!f.singleInstance());
        QVERIFY(f.instancePanelsVisible());
        QCOMPARE(f.instancePanels().running()->text(), QString("Application Already Running!"));
        QCOMPARE(f.instancePanels().confirm()->text(), QString("Dbl-Click to confirm..."));
        QTest::mouseDClick(f.instancePanels().confirm(), Qt::LeftButton);
        QVERIFY(!f.instancePanelsVisible());
        QVERIFY(f.instancePanels().running()->isHidden());
    }

    // close() returns false when the question is answered no, and no configuration is written.
    void answeringNoAtShutdownKeepsTheWindowAndSavesNothing() {
        TForm1& f = form();
        QString asked;
        ModalAnswers::decide = [&](const QString& t) { asked = t; return false; };
        f.show();
        QVERIFY(!f.close());
        QCOMPARE(asked, QString("You really want to leave the program?| |Leave Program"));
        QVERIFY(f.isVisible());
        QVERIFY(!QFile::exists(dir_->filePath("CONFIG/KALTO.CFG")));
    }

    void answeringYesAtShutdownSavesTheConfiguration() {
        TForm1& f = form();
        ModalAnswers::decide = [](const QString&) { return true; };
        f.show();
        // Changed after construction, so the saved bytes must come from the live config rather
        // than the defaults it was loaded with.
        f.config().pointingAW = -1234;
        QVERIFY(f.close());
        const QByteArray saved = readAll(dir_->filePath("CONFIG/KALTO.CFG"));
        QCOMPARE(saved, QByteArray(reinterpret_cast<const char*>(encodeHostConfig(f.config()).data()),
                                   static_cast<int>(encodeHostConfig(f.config()).size())));
    }

    void saveConfigurationWritesTheFileAndSaysSo() {
        TForm1& f = form();
        f.action(ActionId::SaveConfiguration)->trigger();
        QVERIFY(QFile::exists(dir_->filePath("CONFIG/KALTO.CFG")));
        QCOMPARE(messages_, QStringList{"Configuration file KALTO.CFG successfully updated!| |Save Configuration"});
    }

    // Each file holds three int32 values: choice, width and height. Sizes are raised to at least
    // 1024 x 720 per axis: 800 x 600 becomes 1024 x 720, 1024 x 768 stays, and 1280 x 700 becomes
    // 1280 x 720.
    void windowSizeFileBelowTheMinimumIsRaised_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("laidOut");
        QTest::newRow("800 x 600") << int32s({0, 800, 600}) << QSize(1024, 720);
        QTest::newRow("choice 1") << int32s({1, 1024, 768}) << QSize(1024, 768);
        QTest::newRow("only the height raised") << int32s({3, 1280, 700}) << QSize(1280, 720);
    }
    void windowSizeFileBelowTheMinimumIsRaised() {
        QFETCH(QByteArray, file);
        QFETCH(QSize, laidOut);
        // The file is written before form() builds the form, since the size is read during
        // construction.
        QDir(dir_->path()).mkpath("CONFIG");
        writeAll(dir_->filePath("CONFIG/MainFormSize.DAT"), file);
        QCOMPARE(form().size(), laidOut);
        QCOMPARE(form().clientSizeChoice(), laidOut);
    }

    void sizeDialogWritesTheFileAndLaysOutAgain() {
        TForm1& f = form();
        // The size dialog offers 21 choices. Choosing 8 and pressing OK writes {8, 1280, 1024} as
        // 12 bytes and lays the window out again at that size.
        QCOMPARE(f.appSize()->choiceCaptions().size(), 21);
        QVERIFY(f.appSize()->choiceCaptions().contains("2560 x 2048"));
        f.action(ActionId::ScreenSize)->trigger();
        QVERIFY(f.appSize()->isVisible());
        f.appSize()->setChoice(8);
        f.appSize()->OKButClick();
        QCOMPARE(readAll(dir_->filePath("CONFIG/MainFormSize.DAT")), int32s({8, 1280, 1024}));
        QCOMPARE(f.size(), QSize(1280, 1024));
        QCOMPARE(f.sizeChoice(), 8);
    }

    // Stored interface 0 means serial and 1 means LAN. The LAN client starts only when the file
    // said LAN, though the interface is set to LAN in both rows.
    void startUpSequenceSetsLanEvenWhenTheFileSaysSerial_data() {
        QTest::addColumn<int>("storedInterface");
        QTest::addColumn<int>("lanClientStarts");
        QTest::newRow("serial") << 0 << 0;
        QTest::newRow("LAN") << 1 << 1;
    }
    void startUpSequenceSetsLanEvenWhenTheFileSaysSerial() {
        QFETCH(int, storedInterface);
        QFETCH(int, lanClientStarts);
        HostConfig stored = HostConfig::defaultsFor(dir_->path().toStdString());
        stored.interfaceLan = static_cast<uint8_t>(storedInterface);
        stored.temperatureUnit = 1;
        QDir(dir_->path()).mkpath("CONFIG");
        const std::vector<uint8_t> bytes = encodeHostConfig(stored);
        writeAll(dir_->filePath("CONFIG/KALTO.CFG"), QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

        TForm1& f = form();
        int lanStarts = 0, setToLan = 0, loaded = 0;
        // Hooks are added after construction but before the start-up tick, so they count only what
        // StartTimerTimer does.
        f.hooks().startLanClient.add([&] { ++lanStarts; });
        f.hooks().interfaceSetToLan.add([&] { ++setToLan; });
        f.hooks().configLoaded.add([&](const HostConfig&) { ++loaded; });
        // Called directly instead of waiting 500 ms. It stops its own timer, starts the clock
        // timer and loads KALTO.CFG, whose temperatureUnit of 1 shows up below.
        f.StartTimerTimer();
        QVERIFY(!f.timer(MainTimer::StartTimer)->isActive());
        QVERIFY(f.timer(MainTimer::LocTimeDate)->isActive());
        QCOMPARE(lanStarts, lanClientStarts);
        QCOMPARE(loaded, 1);
        QCOMPARE(setToLan, 1);
        QCOMPARE(f.config().interfaceLan, uint8_t{1});
        QCOMPARE(f.temperatureUnit(), 1);
    }

    void autoConnectTriggersTheConnectAction() {
        HostConfig stored = HostConfig::defaultsFor(dir_->path().toStdString());
        stored.autoConnect = 1;
        QDir(dir_->path()).mkpath("CONFIG");
        const std::vector<uint8_t> bytes = encodeHostConfig(stored);
        writeAll(dir_->filePath("CONFIG/KALTO.CFG"), QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        TForm1& f = form();
        int connects = 0;
        f.setActionHandler(ActionId::Connect, [&] { ++connects; });
        // With autoConnect set in the stored file, the start-up tick triggers the Connect action
        // exactly once.
        f.StartTimerTimer();
        QCOMPARE(connects, 1);
    }

    // The rows fit a check at second 150 of each five-minute span. 10:07:30 is 450 s past the
    // hour, and 450 mod 300 = 150. 10:07:31 gives 151 and 10:05:30 gives 30, so neither row starts
    // archiving.
    void clockTickShowsTimeAndStartsArchivingOnItsSecond_data() {
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("checks");
        QTest::newRow("10:07:30") << 7 << 30 << 1;
        QTest::newRow("10:07:31") << 7 << 31 << 0;
        QTest::newRow("10:05:30") << 5 << 30 << 0;
    }
    void clockTickShowsTimeAndStartsArchivingOnItsSecond() {
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(int, checks);
        FixedClock clock(CalendarTime{2024, 3, 9, 10, minute, second});
        // The clock is pinned before form() so the tick reads the fixed time. The date then shows
        // as 09.03.2024, day first.
        setHostClock(&clock);
        TForm1& f = form();
        int started = 0;
        f.hooks().archivingCheck.add([&] { ++started; });
        f.LocTimeDateTimer();
        QCOMPARE(started, checks);
        QCOMPARE(f.findChild<QLabel*>("LocTime")->text(), QString("L.Time: 10:%1:%2").arg(minute, 2, 10, QChar('0')).arg(second));
        QCOMPARE(f.findChild<QLabel*>("LocDate")->text(), QString("L.Date: 09.03.2024"));
    }

    void fileErrorShowsTheWarningAndTheLogCanBeDeleted() {
        TForm1& f = form();
        const std::string missing = dir_->filePath("NO_SUCH_DIR/x.dat").toStdString();
        // Opening inside a missing directory fails with kInvalidHandle and leaves a file error
        // mark, which the next clock tick turns into the warning window.
        QCOMPARE(files().Open_File("Test --> MainWindowTest::open", missing, "r+b"), kInvalidHandle);
        f.LocTimeDateTimer();
        QVERIFY(f.warning()->isVisible());
        QCOMPARE(f.warning()->message(), QString("See 'FileAccessErrors.LOG' file!"));
        QVERIFY(!f.warning()->logButton()->isHidden());
        QCOMPARE(f.warning()->blinkTimer()->interval(), 300);
        QVERIFY(f.warning()->blinkTimer()->isActive());

        f.warning()->logButton()->click();
        TMatrixFile* viewer = f.matrixFile();
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QString("<FileAccessErrors.LOG>"));
        // The viewer shows the error log line by line, including the routine name passed to
        // Open_File, and drops empty lines.
        QVERIFY(viewer->lines().contains("Routine: Test --> MainWindowTest::open"));
        QVERIFY(!viewer->lines().contains(QString()));

        // Answers yes only to the exact delete question; any other question would be refused.
        ModalAnswers::decide = [](const QString& t) {
            return t == "Really want to delete|the File Access Error LOG file?|Delete File";
        };
        viewer->deleteButton()->click();
        QVERIFY(!QFile::exists(QString::fromStdString(files().logFilePath())));
        QVERIFY(viewer->lines().isEmpty());
        QCOMPARE(viewer->windowTitle(), QString());
        QVERIFY(!viewer->isVisible());

        // OK stops the 300 ms blink timer as well as hiding the warning.
        f.warning()->OKButClick();
        QVERIFY(!f.warning()->blinkTimer()->isActive());
        QVERIFY(!f.warning()->isVisible());
    }

    void connectingTickAnimatesTheConnectionText() {
        TForm1& f = form();
        QStringList dialogTexts;
        f.hooks().connectingText.add([&](const QString& t) { dialogTexts << t; });
        // Each tick adds one dot until 19 dots are reached. Tick 20 (index 19) resets to none, and
        // tick 21 shows one dot again, which is what the status field holds.
        for (int i = 0; i < 21; ++i) f.ConnectingTimer();
        QCOMPARE(f.statusField(StatusField::TcpIp), QString("TCP / IP: ."));
        QCOMPARE(dialogTexts.at(18), QString("TCP / IP: ") + QString(19, '.'));
        QCOMPARE(dialogTexts.at(19), QString("TCP / IP: "));
    }

    void repeatLanStopsItselfClosesMessagesAndRetries() {
        TForm1& f = form();
        // Clears the hook set in init, so this PMess is not collected into messages_. The retry
        // tick must then leave TOKMess::openCount() at zero.
        ModalAnswers::message = nullptr;
        int retries = 0;
        f.hooks().repeatLan.add([&] { ++retries; });
        TOKMess::PMess("Connection failed!| |TCP / IP");
        // Started by hand so the test can see the retry tick stop it.
        f.timer(MainTimer::RepeatLAN)->start();
        f.RepeatLANTimer();
        QCOMPARE(retries, 1);
        QVERIFY(!f.timer(MainTimer::RepeatLAN)->isActive());
        QCOMPARE(TOKMess::openCount(), 0);
    }

    void windowIsCentredOnTheScreenWhenShown() {
        TForm1& f = form();
        f.show();
        // Centring uses the whole screen geometry and the frame size, not the client size.
        QCOMPARE(f.pos(), centredPosition(f.screen()->geometry(), f.frameGeometry().size()));
    }

    void centringKeepsALargerWindowOnTheScreen_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("position");
        // x = left + (screen width - window width) / 2, likewise for y, clamped at the screen's
        // edge. 1920 x 1080 with 1280 x 720 gives (320, 180). The second screen gives 1920 + 288 =
        // 2208 and 240. A too-wide window gives -320 and -28, both clamped to 0. Only taller gives
        // 288 and -150, clamped to 0.
        QTest::newRow("centred") << QRect(0, 0, 1920, 1080) << QSize(1280, 720) << QPoint(320, 180);
        QTest::newRow("second screen") << QRect(1920, 0, 1600, 1200) << QSize(1024, 720) << QPoint(2208, 240);
        QTest::newRow("wider than the screen") << QRect(0, 0, 1280, 1024) << QSize(1920, 1080) << QPoint(0, 0);
        QTest::newRow("only taller") << QRect(0, 0, 1600, 900) << QSize(1024, 1200) << QPoint(288, 0);
    }
    void centringKeepsALargerWindowOnTheScreen() {
        QFETCH(QRect, screen);
        QFETCH(QSize, window);
        QFETCH(QPoint, position);
        QCOMPARE(centredPosition(screen, window), position);
    }

    // A panel whose minimum size is 3000 x 2000 must not stretch the window beyond the 1024 x 720
    // it was laid out for.
    void monitorPanelsDoNotPushTheWindowPastItsSize() {
        TForm1& f = form();
        auto* big = new QWidget;
        big->setMinimumSize(3000, 2000);
        f.addMonitorPanel(big, 0, 0);
        f.layOutFor(QSize(1024, 720));
        f.show();
        QCOMPARE(f.size(), QSize(1024, 720));
    }

    void blinkAlternatesTheContinueImageAndRestoresIt() {
        TForm1& f = form();
        QAction* cont = f.action(ActionId::ContinueMeasurement);
        // Icon cache keys stand in for image identity. The first tick shows a different image and
        // the second restores the normal one. Stopping after an odd tick must still leave the
        // normal image.
        const qint64 normal = cont->icon().cacheKey();
        f.setContinueBlinking(true);
        QVERIFY(f.timer(MainTimer::Blink)->isActive());
        f.BlinkTimer();
        const qint64 lit = cont->icon().cacheKey();
        QVERIFY(lit != normal);
        f.BlinkTimer();
        QCOMPARE(cont->icon().cacheKey(), normal);
        f.BlinkTimer();
        f.setContinueBlinking(false);
        QVERIFY(!f.timer(MainTimer::Blink)->isActive());
        QCOMPARE(cont->icon().cacheKey(), normal);
    }

private:
    // Built on first use, so a test can prepare files, the lock or the clock first. Later calls
    // return the same form until cleanup resets it.
    TForm1& form() {
        if (!form_) {
            TForm1::Options o;
            o.workingDirectory = dir_->path().toStdString();
            o.lockDirectory = lockDir_->path().toStdString();
            form_ = std::make_unique<TForm1>(o);
        }
        return *form_;
    }

    // The working directory, made current in init; the form creates DATA, LOG, CONFIG and the rest
    // below it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Kept apart from the working directory so a test can hold an InstanceLock there
    // independently.
    std::unique_ptr<QTemporaryDir> lockDir_;
    std::unique_ptr<TForm1> form_;
    // Every text passed to ModalAnswers::message since init or the last clear, in order.
    QStringList messages_;
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
