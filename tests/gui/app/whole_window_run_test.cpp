// The whole main window as the kalto executable builds it, every subsystem installed,
// against a real kalto-sim on a free loopback port: the start-up sequence connects by
// itself, a batch goes out through the send window, the measurement runs to its end and
// its data files arrive in DATA; the panels, full of the run's values, fit every window
// size from 1280 pixels on; "Cut Connection" drops the link and "Connect" brings it back;
// a radiometer that goes away during a second batch leaves the panels saying so and the
// measurement controls refusing; then the window closes the way the program ends.
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/host_config.h"
#include "app/main_form_size.h"
#include "app/work_dirs.h"
#include "common/clock.h"
#include "common/ipv4.h"
#include "datafiles/file_layouts.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/subsystem_windows.h"
#include "gui/app/tform1.h"
#include "gui/measdef/control/tsendmdb.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "measdef/batch_list.h"
#include "measdef/control/measurement_control.h"
#include "measdef/control/mode_display.h"
#include "measdef/control/send_window.h"
#include "measdef/file_bytes.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_file.h"
#include "sim_process.h"

using namespace kalto;

namespace {

// Both clocks stand at the same pinned moment: the simulator's starts there, the host's
// stays there, so no archiving tick (second 150 of five minutes) falls into the run and
// the time-stamp suffixes of the data files are known.
constexpr const char* kSimStart = "2024-05-06T10:00:00";
constexpr CalendarTime kHostNow{2024, 5, 6, 10, 0, 0};

// Generous limits for a loaded machine; every wait ends on its event.
constexpr int kWaitMs = 60000;

constexpr const char* kRoutine = "whole window run test";

// Three minutes of zenith, both sample kinds every 60 s (choice 7): three records each.
MeasurementDefinition shortZenith() {
    MeasurementDefinition d;
    d.baseFilename = "SHORT";
    d.filenameAsEntered = "SHORT.MDF";
    d.brtIntegration = 7;
    d.hkdIntegration = 7;
    d.constantElevation = 90.0f;
    d.terminationMode = 0;
    d.stopMode = 0;
    d.durationOrStopTime = 180;
    return d;
}

// What the form would find in a run directory prepared like `kalto-tool init-rundir`:
// LAN, 127.0.0.1, Auto Connect; the clock synchronisation stays off, so the pinned
// radiometer clock never reaches the machine's. The definition and a batch of it lie in
// MDF_MBF.
void prepareWorkingTree(const std::string& workingDirectory) {
    const WorkDirs dirs = WorkDirs::below(workingDirectory);
    dirs.create();
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    config.interfaceLan = 1;
    config.radiometerIp = *ipv4FromText("127.0.0.1");
    config.autoConnect = 1;
    config.syncToGpsClock = 0;
    QVERIFY(saveConfig(files, dirs, config));
    // The operator's size choice 1280 x 800, not the (offscreen) screen's size.
    QVERIFY(saveMainFormSize(files, dirs, MainFormSize{5, 1280, 800}));
    const std::string mdf = joinPath(config.mdfDirectory, "SHORT.MDF");
    QVERIFY(writeMdfFile(files, mdf, shortZenith()));
    QVERIFY(writeFileBytes(files, kRoutine, joinPath(config.mdfDirectory, "RUN.MBF"), encodeMbf({{mdf, mdf}}, 1)));
    // An hour of the same, which the radiometer leaves in the middle.
    MeasurementDefinition hour = shortZenith();
    hour.baseFilename = "HOUR";
    hour.filenameAsEntered = "HOUR.MDF";
    hour.durationOrStopTime = 3600;
    const std::string hourMdf = joinPath(config.mdfDirectory, "HOUR.MDF");
    QVERIFY(writeMdfFile(files, hourMdf, hour));
    QVERIFY(writeFileBytes(files, kRoutine, joinPath(config.mdfDirectory, "HOUR.MBF"),
                           encodeMbf({{hourMdf, hourMdf}}, 1)));
}

struct DataFileCheck {
    bool consistent = false;
    int32_t count = 0;
};

// The header read as the viewers read it, and the length it implies.
DataFileCheck checkDataFile(const QString& path) {
    Files files;
    const auto bytes = readFileBytes(files, kRoutine, path.toStdString(), 64 * 1024 * 1024);
    if (!bytes) return {};
    const HeaderDecodeResult decoded = decodeDataFileHeader(*bytes, bytes->size());
    if (!decoded.ok()) return {};
    return {geometryOf(decoded.header, bytes->size()).consistent, decoded.header.count};
}

} // namespace

// One run per process: the subsystems keep their parts (the LAN link, the measurement
// session) for the whole life of the program, as the kalto executable does.
class WholeWindowRunTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        setHostClock(&hostNow_);
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
        ModalAnswers::decide = [](const QString&) { return true; };
    }

    // The end of the program, also after a failed step: the window is closed (the
    // question answered yes), the event loop ends, and the link's stop path runs on the
    // application's aboutToQuit before the window goes.
    void cleanup() {
        if (form_) {
            bool closed = false;
            QTimer::singleShot(0, form_.get(), [this, &closed] {
                closed = form_->close();
                QCoreApplication::quit();
            });
            QCoreApplication::exec();
            QVERIFY(closed);
            QVERIFY(!ethernetCom().workersRunning());
            form_.reset();
        }
        if (sim_) {
            const std::optional<int> exit = sim_->stop(SIGTERM);
            QVERIFY(exit && *exit == 0);
            sim_.reset();
        }
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
        setHostClock(nullptr);
    }

    void batchRunsFromConnectToStoredFiles() {
        QVERIFY(dir_.isValid() && lockDir_.isValid());
        prepareWorkingTree(dir_.path().toStdString());
        if (QTest::currentTestFailed()) return;

        sim_ = std::make_unique<sim::e2e::SimProcess>(
            std::vector<std::string>{"--address", "127.0.0.1", "--port", "0", "--speed", "60", "--start-time", kSimStart});
        QVERIFY2(sim_->port() != 0, (sim_->firstLine() + sim_->stderrText()).c_str());

        TForm1::Options options;
        options.workingDirectory = dir_.path().toStdString();
        options.lockDirectory = lockDir_.path().toStdString();
        form_ = std::make_unique<TForm1>(options);
        TForm1& form = *form_;
        installSubsystemWindows(form);
        // KALTO.CFG holds no port: the simulator's is the one thing set from outside,
        // before the start-up sequence loads the address next to it.
        EthernetCom& com = ethernetCom();
        com.setRadiometerAddress(com.radiometerAddress(), sim_->port());
        form.show();

        // Start-up: the configuration is loaded, Auto Connect runs the connection
        // procedure, the identity arrives.
        QTRY_VERIFY_WITH_TIMEOUT(com.linkUp() && com.snapshot().identityReplies > 0, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(form.statusField(StatusField::Message), QString(kMessageConnected), kWaitMs);
        QCOMPARE(com.radiometerAddress(), *ipv4FromText("127.0.0.1"));
        QCOMPARE(com.radiometerPort(), sim_->port());

        sendBatch(form, QStringLiteral("RUN.MBF"));
        if (QTest::currentTestFailed()) return;

        // The measurement runs on the simulator and ends by itself; nothing else asked
        // for the operator on the way.
        QTRY_VERIFY_WITH_TIMEOUT(messages_.contains(QString(kMeasurementFinished)), kWaitMs);
        QCOMPARE(messages_, QStringList{QString(kMeasurementFinished)});

        const QDir data(dir_.filePath(QStringLiteral("DATA")));
        for (const char* extension : {"BRT", "HKD"}) {
            const QString path = data.filePath(QStringLiteral("SHORT_240506_100000.%1").arg(extension));
            QTRY_VERIFY2_WITH_TIMEOUT(checkDataFile(path).consistent, qPrintable(path), kWaitMs);
            QCOMPARE(checkDataFile(path).count, 3);
            QCOMPARE(data.entryList({QStringLiteral("*.%1").arg(extension)}, QDir::Files).size(), 1);
        }
        const QStringList left = QDir(dir_.filePath(QStringLiteral("TEMP"))).entryList(QDir::Files);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));

        panelsFitEverySizeFrom1280(form);
        if (QTest::currentTestFailed()) return;
        cutConnectionDropsTheLinkAndConnectRestoresIt(form);
        if (QTest::currentTestFailed()) return;

        // A second batch runs, and the radiometer goes away in the middle of it: the next
        // poll finds no one and the panels say so.
        sendBatch(form, QStringLiteral("HOUR.MBF"));
        if (QTest::currentTestFailed()) return;
        QTRY_COMPARE_WITH_TIMEOUT(form.statusField(StatusField::Mode), QString("Mode: MEASUREMENT RUNNING"), kWaitMs);
        const std::optional<int> exit = sim_->stop(SIGTERM);
        QVERIFY(exit && *exit == 0);
        sim_.reset();
        QTRY_COMPARE_WITH_TIMEOUT(form.statusField(StatusField::Message), QString("Message: Radiometer connection lost!"),
                                  kWaitMs);
        QCOMPARE(form.statusField(StatusField::Mode), QString("Mode: DISCONNECTED"));
        QVERIFY(form.action(ActionId::Connect)->isEnabled());
        controlsRefuseWhileTheLinkIsDown(form);
    }

private:
    // The send window through its action, the batch taken from the directory list.
    void sendBatch(TForm1& form, const QString& batch) {
        QTRY_VERIFY_WITH_TIMEOUT(form.action(ActionId::SendCFG)->isEnabled(), kWaitMs);
        form.action(ActionId::SendCFG)->trigger();
        auto* send = form.findChild<TSendMDB*>(QStringLiteral("SendMDB"));
        QVERIFY(send);
        QVERIFY(send->isVisible());
        QCOMPARE(send->directoryList()->findItems(batch, Qt::MatchExactly).size(), 1);
        send->useEntry(batch);
        QTRY_VERIFY_WITH_TIMEOUT(!send->isVisible(), kWaitMs);
        QCOMPARE(form.statusField(StatusField::Message), QString(kBatchTransferred));
    }

    // With the link lost during a measurement, Halt, Terminate and the emergency stop stay
    // offered and each says that the radiometer is not connected: no question first, and
    // nothing goes into the command queue.
    void controlsRefuseWhileTheLinkIsDown(TForm1& form) {
        EthernetCom& com = ethernetCom();
        QVERIFY(!com.linkUp());
        const size_t pending = com.pendingCommands();
        int questions = 0;
        ModalAnswers::decide = [&questions](const QString&) {
            ++questions;
            return true;
        };
        messages_.clear();
        const ActionId controls[] = {ActionId::StopMeasurement, ActionId::EndMeasurement, ActionId::StopPositioner};
        for (ActionId id : controls) {
            QVERIFY2(form.action(id)->isEnabled(), actionSpec(id).name);
            form.action(id)->trigger();
        }
        ModalAnswers::decide = [](const QString&) { return true; };
        QCOMPARE(messages_, QStringList(qsizetype(std::size(controls)), QString(kNotConnected)));
        QCOMPARE(questions, 0);
        QCOMPARE(com.pendingCommands(), pending);
    }

    // With every panel filled by the run, each size of 1280 pixels and wider shows the
    // panels without a horizontal scroll bar, and both status bars lie inside the window.
    void panelsFitEverySizeFrom1280(TForm1& form) {
        auto* scroll = form.findChild<QScrollArea*>(QStringLiteral("MonitorScroll"));
        QVERIFY(scroll);
        for (const QSize size : {QSize(1280, 800), QSize(1280, 720), QSize(1366, 768), QSize(1440, 900),
                                 QSize(1920, 1080), QSize(2560, 1600)}) {
            form.layOutFor(size);
            QTRY_COMPARE(form.size(), size);
            QCoreApplication::processEvents();
            QVERIFY2(!scroll->horizontalScrollBar()->isVisible(), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
            for (const char* bar : {"StatusBar1", "StatusBar2"}) {
                auto* status = form.findChild<QStatusBar*>(QString::fromLatin1(bar));
                QVERIFY(status && status->isVisible());
                const QRect inWindow(status->mapTo(&form, QPoint(0, 0)), status->size());
                QVERIFY2(form.rect().contains(inWindow), bar);
            }
        }
        form.layOutFor(QSize(1280, 800));
    }

    void cutConnectionDropsTheLinkAndConnectRestoresIt(TForm1& form) {
        EthernetCom& com = ethernetCom();
        auto* panel = form.findChild<QWidget*>(QStringLiteral("StatusDisplayPanel"));
        QVERIFY(panel);
        QAction* cut = form.action(ActionId::CutConnection);
        QVERIFY(cut->isEnabled());
        cut->trigger();
        QVERIFY(!com.clientStarted());
        QVERIFY(!com.linkUp());
        QCOMPARE(form.statusField(StatusField::Mode), QString("Mode: DISCONNECTED"));
        QCOMPARE(form.statusField(StatusField::Message), QString("Message: Radiometer disconnected by user!"));
        QVERIFY(form.action(ActionId::Connect)->isEnabled());
        QVERIFY(!cut->isEnabled());
        // The old values stay on screen, greyed.
        for (QGroupBox* group : panel->findChildren<QGroupBox*>()) QVERIFY(!group->isEnabled());

        form.action(ActionId::Connect)->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(form.statusField(StatusField::Message), QString(kMessageConnected), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(panel->findChildren<QGroupBox*>().first()->isEnabled(), kWaitMs);
        QVERIFY(form.statusField(StatusField::Mode) != QString("Mode: DISCONNECTED"));
    }

public:

private:
    FixedClock hostNow_{kHostNow};
    QTemporaryDir dir_;
    QTemporaryDir lockDir_;
    QStringList messages_;
    std::unique_ptr<sim::e2e::SimProcess> sim_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(WholeWindowRunTest)
#include "whole_window_run_test.moc"
