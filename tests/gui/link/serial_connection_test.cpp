// The main window's link parts connecting over a serial cable: kalto-sim plays the
// radiometer on a pseudo-terminal (two lines, no handshake lines needed).
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/link/gui_link_display.h"
#include "gui/link/status_display_panel.h"
#include "gui/link/tconnection_results.h"
#include "gui/link/tserconf.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/serial/com_device.h"
#include "link/serial/serial_link.h"
#include "sim_process.h"

using namespace kalto;

class SerialConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void twoLineCableShowsTheChannelModelAsOverTheLan() {
        sim::e2e::SimProcess sim({"--port", "0", "--serial-pty", "--start-time", "2026-03-04T05:06:07"});
        const std::string& first = sim.firstLine();
        QVERIFY2(first.rfind("serial ", 0) == 0, first.c_str());
        const std::string path = first.substr(7, first.find('\n') - 7);

        QTemporaryDir dir, lockDir;
        TForm1::Options o;
        o.workingDirectory = dir.path().toStdString();
        o.lockDirectory = lockDir.path().toStdString();
        TForm1 form(o);
        form.timer(MainTimer::StartTimer)->stop();
        form.timer(MainTimer::MeasurementTimer)->stop();
        QStringList messages;
        ModalAnswers::message = [&](const QString& text) { messages << text; };
        EthernetCom com;
        auto* panel = new StatusDisplayPanel(&form);
        auto* results = new TConnectionResults(&form);
        auto* dialog = new TSerConf(form.config(), com, {}, &form);
        GuiLinkDisplay display(form, com, *panel, *dialog, *results);
        com.setUiBridge(&form.uiBridge());
        com.setDisplay(&display);

        // Only COM1 is there on this host, and it leads to the simulator.
        SystemDayClock clock;
        SerialLink serial(com, clock, [path](int32_t port) -> std::unique_ptr<SerialPort> {
            return port == 1 ? openComDevice(path) : nullptr;
        });
        SerialLinkSettings settings;
        settings.interfaceSerial = true;
        settings.cableMode = kCableTwoLine;
        settings.skipCableCheck = true; // a pseudo-terminal has no modem lines
        settings.baud = 38400;
        serial.setSettings(settings);
        int angleRefreshes = 0;
        serial.setViews({[dialog](const std::string& text) { dialog->showScanText(QString::fromStdString(text)); },
                         [dialog](int32_t port, int32_t baud) { dialog->showPortChoice(port, baud); },
                         [&angleRefreshes](float, float) { ++angleRefreshes; }});
        ConnectionProcedure procedure(com);
        procedure.setSerialBranch(&serial);

        QVERIFY(procedure.Start());
        QTRY_VERIFY_WITH_TIMEOUT(!procedure.running(), 60000);
        QVERIFY(procedure.connected());
        QVERIFY(serial.serialConnected());
        QCOMPARE(results->outcome(), QStringLiteral("Connection successfully established."));
        QCOMPARE(dialog->scanField()->text(), QStringLiteral("COMs OK!"));
        QCOMPARE(form.config().serialPort, 1);
        QCOMPARE(dialog->baudList()->currentText(), QStringLiteral("115200"));
        QCOMPARE(form.statusField(StatusField::Com), QStringLiteral("Cable: 2 Lines"));
        QCOMPARE(form.statusField(StatusField::Message), QStringLiteral("Message: Radiometer connected"));
        // The simulated instrument: its receivers, its main controller and positioner up.
        const LinkState state = com.snapshot();
        QVERIFY(state.model.receivers > 0);
        for (int i = 0; i < StatusDisplayPanel::kShownReceivers; ++i)
            QCOMPARE(panel->receiverShown(i), i < state.model.receivers);
        QCOMPARE(panel->field("MainController")->text(), QStringLiteral("responding"));
        QCOMPARE(panel->field("Positioner")->text(), QStringLiteral("responding"));
        QVERIFY(panel->field("RadClock")->text().startsWith(QStringLiteral("05:06")));
        QVERIFY(!messages.contains(QString::fromLatin1(kConnectionFailureMessage)));
        // The positioner answered: the angle request was served from the held angles.
        QTRY_COMPARE(angleRefreshes, 1);
        ModalAnswers::message = nullptr;
        com.detachFrontEnd();
    }
};

QTEST_MAIN(SerialConnectionTest)
#include "serial_connection_test.moc"
