// The diagnostics window against kalto-sim as a process: the positioner goes where the
// window sends it and the window shows the angles reported; the emergency stop holds it;
// a reboot drops the link and the window works again after reconnecting.
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/positioner/tdiag.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "sim_process.h"

using namespace kalto;

class DiagE2eTest : public QObject {
    Q_OBJECT

private:
    QLineEdit* edit(const char* name) const { return diag_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void click(const char* name) { diag_->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
    void type(const char* name, const QString& text) {
        edit(name)->setText(text);
        emit edit(name)->editingFinished();
    }
    // Asks for the angles again (a code is never pending twice) and tells whether the
    // window shows these.
    bool shows(const QString& elevation, const QString& azimuth) {
        com_->Queue_Command(GET_EL_AZ);
        const QString degree = QStringLiteral("\u00B0");
        return edit("ElevPos")->text() == elevation + degree && edit("AziPos")->text() == azimuth + degree;
    }
    // One GET_EL_AZ, waited for until its reply has been shown. QTRY evaluates its condition
    // more than once, so the command is queued through a latch: a second Queue_Command would
    // find the first one pending and turn the condition false again. The waits leave room
    // for an exchange the link gives up on after its 10-s time-out and sends again.
    void refresh() {
        const int before = replies_;
        bool asked = false;
        auto ask = [&] { return asked = asked || com_->Queue_Command(GET_EL_AZ); };
        QTRY_VERIFY_WITH_TIMEOUT(ask() || replies_ > before, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(replies_ > before && com_->pendingCommands() == 0, 30000);
    }
    bool connect() {
        if (!com_->linkUp()) com_->Queue_Command(IDENTITY);
        return com_->linkUp() && com_->snapshot().model.positionerPresent != 0;
    }

private slots:
    void init() {
        sim_ = std::make_unique<sim::e2e::SimProcess>(
            std::vector<std::string>{"--port", "0", "--speed", "20", "--offline-seconds", "1"});
        QVERIFY(sim_->port() != 0);
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        form_->timer(MainTimer::StartTimer)->stop();
        form_->timer(MainTimer::MeasurementTimer)->stop();
        com_ = std::make_unique<EthernetCom>();
        com_->setUiBridge(&form_->uiBridge());
        com_->setRadiometerAddress(0x0100007F, sim_->port());
        com_->setHostAddress(0x0100007F); // loopback only: no routed host address to find
        com_->Start_LAN_Client();
        diag_ = new TDiag(*form_, *com_, form_.get());
        replies_ = 0;
        com_->addReplyListener(GET_EL_AZ, [this](uint8_t, const Reply&) { ++replies_; });
        ModalAnswers::message = [](const QString&) {};
        ModalAnswers::decide = [](const QString&) { return true; };
        QTRY_VERIFY_WITH_TIMEOUT(connect(), 20000);
        diag_->show();
    }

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

    void gotoShowsTheReportedAngles() {
        type("MAStepElev", "45");
        type("MAStepAzi", "120.5");
        click("ButStepGoto");
        QTRY_VERIFY_WITH_TIMEOUT(shows(" 45.00", " 120.50"), 30000);
        QCOMPARE(edit("MAStepElev")->text(), QStringLiteral(" 45.00\u00B0"));
    }

    void emergencyStopHoldsThePositioner() {
        type("MAStepElev", "-90");
        type("MAStepAzi", "0");
        click("ButStepGoto");
        QTRY_VERIFY_WITH_TIMEOUT(!shows(QStringLiteral(" 90.00"), QStringLiteral(" 0.00")) &&
                                     !edit("ElevPos")->text().isEmpty(),
                                 30000);
        click("EmergencyBut");
        // A GET_EL_AZ that the wait above queued before the stop may still be on its way:
        // its reply shows where the positioner was then. The second one is asked after it.
        refresh();
        refresh();
        const QString held = edit("ElevPos")->text();
        QVERIFY(held != QStringLiteral(" -90.00\u00B0"));
        for (int i = 0; i < 3; ++i) {
            refresh();
            QCOMPARE(edit("ElevPos")->text(), held);
        }
    }

    void rebootDropsTheLinkAndReconnects() {
        click("butRebootRadPC");
        QTRY_VERIFY_WITH_TIMEOUT(!com_->linkUp(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(connect(), 30000);
        type("MAStepElev", "10");
        type("MAStepAzi", "20");
        click("ButStepGoto");
        QTRY_VERIFY_WITH_TIMEOUT(shows(" 10.00", " 20.00"), 30000);
    }

private:
    std::unique_ptr<sim::e2e::SimProcess> sim_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> lockDir_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<EthernetCom> com_;
    TDiag* diag_ = nullptr;
    int replies_ = 0;
};

QTEST_MAIN(DiagE2eTest)
#include "diag_e2e_test.moc"
