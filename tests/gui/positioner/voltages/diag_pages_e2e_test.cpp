// Both pages in the diagnostics window against kalto-sim as a process: a recording of
// detector voltages saved and reloaded value for value, and the sensor page loading the
// radiometer's coefficients and showing live values converted with them.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/positioner/sensors/install_diagnostics_pages.h"
#include "gui/positioner/sensors/tsensor_page.h"
#include "gui/positioner/tdiag.h"
#include "gui/positioner/voltages/tvoltage_page.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/voltages/vlt_file.h"
#include "sim_process.h"

using namespace kalto;

// Each test gets a fresh simulator process, temporary log and lock directories, main form, network
// link and diagnostics window from init(); cleanup() tears them down again, so no test sees
// another's recording or messages.
class DiagPagesE2eTest : public QObject {
    Q_OBJECT

public:

    // Looks a child widget up by object name anywhere under the diagnostics window; findChild
    // gives nullptr when no widget of that type and name exists.
    template <class T> T* control(const char* name) const { return diag_->findChild<T*>(QString::fromLatin1(name)); }
    // The static_cast assumes the page registered for ChannelVoltages is a TVoltagePage; nothing
    // here checks it.
    TVoltagePage* voltages() const { return static_cast<TVoltagePage*>(diag_->page(DiagPageKind::ChannelVoltages)); }
    TSensorPage* sensors() const { return static_cast<TSensorPage*>(diag_->page(DiagPageKind::SensorCalibration)); }
    // Polled by QTRY_VERIFY_WITH_TIMEOUT, so while the link is down each poll queues another
    // IDENTITY; it reports success only once the link is up and the identity has set three
    // receivers, matching the three frequencies given to the simulator.
    bool connect() {
        if (!com_->linkUp()) com_->Queue_Command(IDENTITY);
        return com_->linkUp() && com_->snapshot().model.receivers == 3;
    }

private slots:
    void init() {
        // Port 0 leaves the port to the simulator; port() reads back the one it took, and zero
        // means it did not start listening.
        sim_ = std::make_unique<sim::e2e::SimProcess>(
            std::vector<std::string>{"--port", "0", "--frequencies", "22.235,23.035,31.4"});
        QVERIFY(sim_->port() != 0);
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        // The log directory is given with a trailing slash, so files are written inside the
        // temporary directory rather than beside it.
        files().setLogDirectory(dir_->path().toStdString() + "/");
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        // With the form's start and measurement timers stopped, the form's own timed steps do not
        // run during the test.
        form_->timer(MainTimer::StartTimer)->stop();
        form_->timer(MainTimer::MeasurementTimer)->stop();
        com_ = std::make_unique<EthernetCom>();
        com_->setUiBridge(&form_->uiBridge());
        com_->setRadiometerAddress(0x0100007F, sim_->port());
        com_->setHostAddress(0x0100007F);
        com_->Start_LAN_Client();
        // The pages are installed on the form before the diagnostics window is built over that
        // form.
        installDiagnosticsPages(*form_);
        // TDiag holds the form and the link by reference; it is parented to the form but deleted
        // by hand in cleanup() before either of them goes.
        diag_ = new TDiag(*form_, *com_, form_.get());
        messages_.clear();
        // Messages are collected instead of shown and every question is answered yes, so no modal
        // dialog blocks the test.
        ModalAnswers::message = [this](const QString& text) { messages_.push_back(text); };
        ModalAnswers::decide = [](const QString&) { return true; };
        QTRY_VERIFY_WITH_TIMEOUT(connect(), 20000);
        diag_->show();
    }

    // Order matters: the link's workers are stopped and waited for, then the window that refers to
    // the link and form is deleted, then link, form and simulator in that order.
    void cleanup() {
        com_->Stop_LAN_Client();
        QTRY_VERIFY(!com_->workersRunning());
        delete diag_;
        com_.reset();
        form_.reset();
        sim_.reset();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
    }

    void aRecordingIsSavedAndReloadedValueForValue() {
        diag_->setCurrentPage(DiagPageKind::ChannelVoltages);
        QLineEdit* rate = control<QLineEdit>("SRate");
        rate->setText("10");
        // setText() alone does not emit editingFinished, so the signal is emitted by hand to make
        // the page take the new rate.
        emit rate->editingFinished();
        control<QPushButton>("ButDiagStartMA")->click();
        // At least five samples are waited for so the saved file holds a real recording.
        QTRY_VERIFY_WITH_TIMEOUT(voltages()->monitor().samples() >= 5, 20000);
        control<QPushButton>("ButDiagStopMA")->click();
        QVERIFY(!voltages()->pollTimer()->isActive());
        // Replies on their way when Stop was pressed are still taken; wait until none is left.
        QTRY_VERIFY_WITH_TIMEOUT(com_->pendingCommands() == 0 && com_->workerIdle(), 10000);
        const int samples = voltages()->monitor().samples();
        QCOMPARE(control<QLabel>("MADiagSamp")->text(), QString::number(samples));
        QVERIFY(control<QLabel>("HorPol")->text().endsWith(" V"));

        const QString file = dir_->filePath("RUN1");
        // Saving is given the bare name and loading the name with ".VLT"; the save is expected to
        // add the extension itself, as the next check shows.
        voltages()->setFileChooser([&](const QString&, const QString&, bool save) { return save ? file : file + ".VLT"; });
        control<QPushButton>("ButDiagVoltSaveMA")->click();
        QVERIFY(QFileInfo::exists(file + ".VLT"));
        // Each sample holds 11 values for three receivers: 6 detector voltages, 3 receiver
        // temperatures, one environment temperature and one pressure.
        std::vector<float> recorded;
        for (int s = 0; s < samples; ++s)
            for (int c = 0; c < 11; ++c) recorded.push_back(voltages()->monitor().value(c, s));

        // Resetting the window empties the monitor, so the load that follows starts from zero
        // samples.
        control<QPushButton>("ButDiagResWinMA")->click();
        QCOMPARE(voltages()->monitor().samples(), 0);
        control<QPushButton>("ButDiagVoltLoadMA")->click();
        QCOMPARE(voltages()->monitor().samples(), samples);
        QCOMPARE(voltages()->monitor().chartState(), ChartState::FromFile);
        std::vector<float> loaded;
        for (int s = 0; s < samples; ++s)
            for (int c = 0; c < 11; ++c) loaded.push_back(voltages()->monitor().value(c, s));
        QCOMPARE(loaded, recorded);
        // The last sample's time equals the sample count, so a recording of 7 samples ends at time
        // 7.
        QCOMPARE(voltages()->monitor().time(samples - 1), static_cast<float>(samples));
    }

    void theSensorPageWorksWithTheRadiometersSensors() {
        diag_->setCurrentPage(DiagPageKind::SensorCalibration);
        // The voltage timer runs as soon as the sensor page is made current, before anything is
        // clicked.
        QVERIFY(sensors()->voltageTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>("EnTV")->text().endsWith(" V"), 10000);
        QVERIFY(!control<QLineEdit>("MATempR4T1")->isVisible());

        control<QPushButton>("LoadCalibRad")->click();
        // value(0) yields an empty string while no message has arrived, so the polling compare
        // never reads past the end of the list.
        QTRY_COMPARE_WITH_TIMEOUT(messages_.value(0), QString("Sensor data loaded from radiometer PC!| |Data Loaded"), 10000);
        QCOMPARE(control<QLabel>("MADiagFileDisp")->text(), QString("Radiometer File"));
        QCOMPARE(control<QLineEdit>("R3G")->text(), QString(" 100.0"));
        QCOMPARE(control<QLineEdit>("PG")->text(), QString(" 250.0"));
        QCOMPARE(control<QLabel>("MADiagPCalStat")->text(), QString("CALIB."));
        // With the radiometer's own coefficients the live pressure reads as it reports it.
        QTRY_VERIFY_WITH_TIMEOUT(control<QLabel>("PRes")->text().endsWith(" hPa"), 10000);

        QCOMPARE(control<QLabel>("PRes")->text().left(2), QString(" 9"));
    }

private:
    std::unique_ptr<sim::e2e::SimProcess> sim_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> lockDir_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<EthernetCom> com_;
    // Raw pointer because the form also owns the window as its Qt parent; cleanup() deletes it
    // explicitly.
    TDiag* diag_ = nullptr;
    // Filled by the ModalAnswers::message hook installed in init().
    QStringList messages_;
};

QTEST_MAIN(DiagPagesE2eTest)
#include "diag_pages_e2e_test.moc"
