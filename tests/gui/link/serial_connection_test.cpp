// The main window's link parts connecting over a serial cable: kalto-sim plays the
// radiometer on a pseudo-terminal (two lines) and on its virtual null-modem (six lines).
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/link/gui_link_display.h"
#include "gui/link/status_display_panel.h"
#include "gui/link/tconnection_results.h"
#include "gui/link/tserconf.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/serial/com_device.h"
#include "link/serial/serial_link.h"
#include "sim_process.h"

using namespace kalto;

class SerialConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void connectsAndShowsTheChannelModelAsOverTheLan_data() {
        QTest::addColumn<bool>("sixLine");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("cable");
        QTest::addColumn<QString>("baud");
        // Two lines on a pseudo-terminal: no modem lines, so the cable check is skipped and
        // the cable forced; the rate becomes 115200 whatever is configured.
        QTest::newRow("two lines") << false << QStringLiteral("Connection successfully established.")
                                   << QStringLiteral("Cable: 2 Lines") << QStringLiteral("115200");
        // Six lines on the virtual null-modem: cable check and detection as on a real port.
        QTest::newRow("six lines") << true << QStringLiteral("Connection successfully established. Baudrate adjusted.")
                                   << QStringLiteral("Cable: 6 Lines") << QStringLiteral("57600");
    }

    void connectsAndShowsTheChannelModelAsOverTheLan() {
        QFETCH(bool, sixLine);
        QFETCH(QString, outcome);
        QFETCH(QString, cable);
        QFETCH(QString, baud);
        QTemporaryDir socketDir;
        const std::string socket = socketDir.path().toStdString() + "/null-modem.sock";
        std::vector<std::string> args{"--port", "0", "--receivers", "3", "--start-time", "2026-03-04T05:06:07"};
        if (sixLine) {
            args.insert(args.end(), {"--serial-null-modem", socket});
        } else {
            args.push_back("--serial-pty");
        }
        sim::e2e::SimProcess sim(args);
        std::string device = "sim:" + socket;
        if (!sixLine) {
            const std::string& first = sim.firstLine();
            QVERIFY2(first.rfind("serial ", 0) == 0, first.c_str());
            device = first.substr(7, first.find('\n') - 7);
        }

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
        SerialLink serial(com, clock, [device](int32_t port) -> std::unique_ptr<SerialPort> {
            return port == 1 ? openComDevice(device) : nullptr;
        });
        SerialLinkSettings settings;
        settings.interfaceSerial = true;
        settings.cableMode = sixLine ? kCableAuto : kCableTwoLine;
        settings.skipCableCheck = !sixLine;
        settings.baud = 57600;
        serial.setSettings(settings);
        serial.setViews({[dialog](const std::string& text) { dialog->showScanText(QString::fromStdString(text)); },
                         [dialog](int32_t port, int32_t rate) { dialog->showPortChoice(port, rate); },
                         [&display](float elevation, float azimuth) { display.showHeldAngles(elevation, azimuth); }});
        // The windows that show angles listen to GET_EL_AZ, whichever link served it.
        std::vector<ElevationAzimuthReply> served;
        com.addReplyListener(GET_EL_AZ, [&served](uint8_t, const Reply& reply) {
            served.push_back(std::get<ElevationAzimuthReply>(reply));
        });
        ConnectionProcedure procedure(com);
        procedure.setSerialBranch(&serial);

        QVERIFY(procedure.Start());
        QTRY_VERIFY_WITH_TIMEOUT(!procedure.running(), 60000);
        QVERIFY2(procedure.connected(), sim.stderrText().c_str());
        QVERIFY(serial.serialConnected());
        QCOMPARE(results->outcome(), outcome);
        QCOMPARE(dialog->scanField()->text(), QStringLiteral("COMs OK!"));
        QCOMPARE(form.config().serialPort, 1);
        QCOMPARE(dialog->baudList()->currentText(), baud);
        QCOMPARE(form.statusField(StatusField::Com), cable);
        QCOMPARE(form.statusField(StatusField::Message), QStringLiteral("Message: Radiometer connected"));
        // The simulated instrument: three receivers, its main controller and positioner up.
        for (int i = 0; i < StatusDisplayPanel::kShownReceivers; ++i) QCOMPARE(panel->receiverShown(i), i < 3);
        QCOMPARE(panel->field("MainController")->text(), QStringLiteral("responding"));
        QCOMPARE(panel->field("Positioner")->text(), QStringLiteral("responding"));
        QVERIFY(panel->field("RadClock")->text().startsWith(QStringLiteral("05:06")));
        QVERIFY(!messages.contains(QString::fromLatin1(kConnectionFailureMessage)));
        // The positioner answered: the angle request was served from the held angles.
        QTRY_COMPARE(served.size(), size_t(1));
        QCOMPARE(served[0].elevation, com.snapshot().status.elevation);
        QCOMPARE(served[0].azimuth, com.snapshot().status.azimuth);
        ModalAnswers::message = nullptr;
        com.detachFrontEnd();
    }
};

QTEST_MAIN(SerialConnectionTest)
#include "serial_connection_test.moc"
