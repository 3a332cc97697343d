// The whole main window as the kalto executable builds it against a kalto-sim whose
// azimuth scale is off by a known angle: "Adjust Azimuth" opens through its action, shows
// the station of the radiometer's GPS, runs a sun scan through the main poll and finds the
// misalignment within one step; then the poll is back to the status of standby.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
#include "app/work_dirs.h"
#include "common/clock.h"
#include "common/ipv4.h"
#include "common/leading_number.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/subsystem_windows.h"
#include "gui/app/tform1.h"
#include "gui/positioner/astronomy/tazimuthadjustment.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "sim_process.h"

using namespace kalto;

namespace {

// A midsummer morning at the simulator's site (47.05 N, 8.31 E): the sun some 55 degrees
// high. Both clocks stand there; the host's does not move.
constexpr const char* kSimStart = "2024-06-21T09:00:00";
constexpr CalendarTime kHostNow{2024, 6, 21, 9, 0, 0};
constexpr double kMisalignment = 1.5;
constexpr int kWaitMs = 60000;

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
}

} // namespace

class WholeWindowScanTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        setHostClock(&hostNow_);
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
        ModalAnswers::decide = [](const QString&) { return true; };
    }

    void cleanup() {
        if (form_) {
            bool closed = false;
            QTimer::singleShot(0, form_.get(), [this, &closed] {
                closed = form_->close();
                QCoreApplication::quit();
            });
            QCoreApplication::exec();
            QVERIFY(closed);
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

    void aSunScanFindsTheSimulatorsMisalignment() {
        QVERIFY(dir_.isValid() && lockDir_.isValid());
        prepareWorkingTree(dir_.path().toStdString());
        if (QTest::currentTestFailed()) return;
        sim_ = std::make_unique<sim::e2e::SimProcess>(std::vector<std::string>{
            "--address", "127.0.0.1", "--port", "0", "--speed", "20", "--start-time", kSimStart, "--misalignment",
            "1.5", "--rain", "never"});
        QVERIFY2(sim_->port() != 0, (sim_->firstLine() + sim_->stderrText()).c_str());

        TForm1::Options options;
        options.workingDirectory = dir_.path().toStdString();
        options.lockDirectory = lockDir_.path().toStdString();
        form_ = std::make_unique<TForm1>(options);
        TForm1& form = *form_;
        installSubsystemWindows(form);
        EthernetCom& com = ethernetCom();
        com.setRadiometerAddress(com.radiometerAddress(), sim_->port());
        com.setClockSetter(&clockSetter_); // the machine's clock stays as it is
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(com.linkUp() && com.snapshot().status.lastGpsFix != 0, kWaitMs);

        QVERIFY(form.action(ActionId::AdjustAzimuth)->isEnabled());
        form.action(ActionId::AdjustAzimuth)->trigger();
        auto* window = form.findChild<TAzimuthAdjustment*>(QStringLiteral("AzimuthAdjustment"));
        QVERIFY(window && window->isVisible());
        // The station of the radiometer's GPS, the clock set from the radiometer's.
        QTRY_COMPARE_WITH_TIMEOUT(window->findChild<QLineEdit*>(QStringLiteral("LatDeg"))->text(),
                                  QString::fromUtf8("47\u00b0"), kWaitMs);
        QVERIFY(clockSetter_.calls > 0);

        // The positioner's angles of an angle request.
        QVERIFY(com.Queue_Command(GET_EL_AZ));
        QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<QLabel*>(QStringLiteral("Elev"))->text().isEmpty(), kWaitMs);
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("Azi"))->text().endsWith(QString::fromUtf8("\u00b0")));

        // The receiver of the highest frequency has the narrowest beam.
        auto* receiver = window->findChild<QComboBox*>(QStringLiteral("Rec"));
        QTRY_VERIFY_WITH_TIMEOUT(receiver->count() > 0, kWaitMs);
        receiver->setCurrentIndex(receiver->count() - 1);
        window->findChild<QComboBox*>(QStringLiteral("AziScanSpan"))->setCurrentIndex(3); // 15 degrees
        window->findChild<QPushButton*>(QStringLiteral("butStartScan"))->click();
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join('\n')));
        QCOMPARE(form.operatingMode().get(), uint8_t(kModeAdjustmentScan));

        auto* result = window->findChild<QLabel*>(QStringLiteral("MisAlign"));
        QTRY_VERIFY_WITH_TIMEOUT(!result->text().isEmpty(), kWaitMs);
        QCOMPARE(window->scan().lastIndex(), 30);
        const double found = leadingFloat(result->text().toStdString());
        QVERIFY2(std::fabs(found - kMisalignment) <= 0.5, qPrintable(result->text()));
        QVERIFY(result->text().endsWith(QStringLiteral("(turn CCW)")));
        QCOMPARE(form.operatingMode().get(), uint8_t(kModeStandby));
    }

private:
    FixedClock hostNow_{kHostNow};
    RecordingClockSetter clockSetter_;
    QTemporaryDir dir_;
    QTemporaryDir lockDir_;
    QStringList messages_;
    std::unique_ptr<sim::e2e::SimProcess> sim_;
    std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(WholeWindowScanTest)
#include "whole_window_scan_test.moc"
