/*
 * Checks the windows that show and configure the radiometer link: the status panel, the
 * serial/TCP-IP dialog, the connection results window, and GuiLinkDisplay, which routes what
 * EthernetCom reports to them and to the main form. init builds a main form with its start and
 * measurement timers stopped, an EthernetCom, and the three windows as children of the form. Tests
 * that use the link attach the display and a UI bridge to the connection and talk to a
 * FakeRadiometer or to a closed loopback port. cleanup stops the LAN client and waits for its
 * workers before destroying anything the connection refers to.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/link/gui_link_display.h"
#include "gui/link/status_display_panel.h"
#include "gui/link/tconnection_results.h"
#include "gui/link/tserconf.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/fake_radiometer.h"

using namespace kalto;

namespace {

// A two-receiver state with GPS position, positioner angles, rain and environment readings. The
// panel and display tests derive their expected texts from these values: for example, latitude
// -12.5 appears as 12°30'00" S and 273.16 K appears as 0.0°C.
LinkState twoReceiverState() {
    LinkState s;
    s.model.modelNumber = 2;
    s.model.receivers = 2;
    s.model.frequencies = {23.84f, 31.4f};
    s.model.radiometerName = "R1  <<127.0.0.1:7777>>";
    s.model.mainControllerResponding = 1;
    s.status.receivers = 2;
    s.status.receiverK = {273.16f, 300.0f};
    s.status.stabilityK = {0.0123f, 0.5f};
    s.status.stabilityState = {1, 2};
    s.status.gpsPresent = 1;
    s.status.lastGpsFix = 100;
    s.status.hasPosition = true;
    s.status.latitude = -12.5f;
    s.status.longitude = -70.25f;
    s.status.positionerPresent = 1;
    s.status.hasAngles = true;
    s.status.elevation = 90.0f;
    s.status.azimuth = 180.0f;
    s.status.environmentK = 273.16f;
    s.status.pressureHpa = 1013.25f;
    s.status.rain = 1;
    s.status.diskMb = 40;
    return s;
}

// Reply rule for the fake radiometer: an empty request gets no reply, and any other request gets
// one ten-byte reply starting with the GET_PW_STATUS code followed by zeros.
std::vector<test::FakeRadiometer::Bytes> passwordStatus(const test::FakeRadiometer::Bytes& request) {
    if (request.empty()) return {};
    return {{GET_PW_STATUS, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
}

// The main window's bridge, telling when a display step of the LAN thread waits for it.
class WatchedBridge final : public UiBridge {
public:
    explicit WatchedBridge(UiBridge& inner) : inner_(inner) {}
    void runSync(const std::function<void()>& step) override { inner_.runSync(step); }
    void post(std::function<void()> step) override { inner_.post(std::move(step)); }
    // Counts the entry before delegating and notifies after the lock is released, so the test
    // thread can wake while this LAN thread blocks inside the inner call. The stop token is passed
    // on unchanged.
    bool runSyncUnless(const std::function<void()>& step, std::stop_token stop) override {
        {
            std::lock_guard lock(mutex_);
            ++waiting_;
        }
        changed_.notify_all();
        return inner_.runSyncUnless(step, stop);
    }
    // Blocks the test thread until at least one runSyncUnless call has started. waiting_ is never
    // lowered, so any later call returns at once.
    void waitUntilAStepWaits() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0; });
    }

private:
    UiBridge& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
};

} // namespace

class LinkWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. Stopping the start and measurement timers keeps the form from
    // connecting or polling on its own during a test. panel_, results_ and dialog_ are parented to
    // the form, which deletes them when it is destroyed.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        form_->timer(MainTimer::StartTimer)->stop();
        form_->timer(MainTimer::MeasurementTimer)->stop();
        com_ = std::make_unique<EthernetCom>();
        panel_ = new StatusDisplayPanel(form_.get());
        results_ = new TConnectionResults(form_.get());
        // The dialog edits the form's config in place; it gets empty actions here.
        dialog_ = new TSerConf(form_->config(), *com_, {}, form_.get());
        display_ = std::make_unique<GuiLinkDisplay>(*form_, *com_, *panel_, *dialog_, *results_);
        messages_.clear();
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
    }

    // The LAN client is stopped and its workers awaited first. Then the connection goes before the
    // display it reports to, and the display before the form that owns the windows.
    void cleanup() {
        com_->Stop_LAN_Client();
        QTRY_VERIFY(!com_->workersRunning());
        com_.reset();
        display_.reset();
        form_.reset();
        ModalAnswers::message = nullptr;
    }

    // Receiver rows are shown up to the model's receiver count. Each label is the frequency with
    // three decimals, padded up to the colon: 23.84 becomes 23.840 GHz.
    void panelShowsReceiversUpToN() {
        panel_->showConnection(twoReceiverState());
        QVERIFY(panel_->receiverShown(0));
        QVERIFY(panel_->receiverShown(1));
        for (int i = 2; i < StatusDisplayPanel::kShownReceivers; ++i) QVERIFY(!panel_->receiverShown(i));
        QCOMPARE(panel_->receiverLabel(0), QStringLiteral("23.840 GHz          :"));
        QCOMPARE(panel_->receiverLabel(1), QStringLiteral("31.400 GHz          :"));
        // Raising the count to six shows the sixth row as well.
        LinkState six = twoReceiverState();
        six.model.receivers = 6;
        panel_->showConnection(six);
        QVERIFY(panel_->receiverShown(5));
    }

    // Each field formats one reading: pressure 1013.25 with one decimal as 1013.2 hPa, receiver
    // temperature 273.16 as 273.2 K, and stability 0.5 with three decimals as 0.500 K. The
    // expected colour names follow the two receivers' stability entries.
    void panelShowsStatusTexts() {
        panel_->showConnection(twoReceiverState());
        QCOMPARE(panel_->field("GPSStatus")->text(), QStringLiteral("GPS-Rec. active!"));
        QCOMPARE(panel_->field("GPSPosition")->text(), QString::fromUtf8("12°30'00\" S, 70°15'00\" W"));
        QCOMPARE(panel_->field("Rain")->text(), QStringLiteral("RAINING"));
        QCOMPARE(panel_->field("Positioner")->text(), QStringLiteral("responding"));
        QCOMPARE(panel_->field("Elevation")->text(), QString::fromUtf8("  90.00°"));
        QCOMPARE(panel_->field("Pressure")->text(), QStringLiteral("1013.2 hPa"));
        QCOMPARE(panel_->field("MainController")->text(), QStringLiteral("responding"));
        QCOMPARE(panel_->field("SoftwareVersion")->text(), QStringLiteral("Software Version: 8.02"));
        QCOMPARE(panel_->findChild<QLabel*>("Receiver1Temperature")->text(), QStringLiteral(" 273.2 K"));
        QCOMPARE(panel_->findChild<QLabel*>("Receiver2Stability")->text(), QStringLiteral("0.500 K"));
        QCOMPARE(panel_->stabilityColourName(0), QStringLiteral("red"));
        QCOMPARE(panel_->stabilityColourName(1), QStringLiteral("green"));
    }

    // Changing the unit rewrites the environment field at once, without a new status. 273.16 K
    // becomes 0.0°C, and 0 × 9/5 + 32 gives 32.0°F.
    void panelFollowsTheTemperatureUnit() {
        panel_->showStatus(twoReceiverState());
        panel_->setTemperatureUnit(TemperatureUnit::Celsius);
        QCOMPARE(panel_->field("EnvTemperature")->text(), QString::fromUtf8("   0.0°C"));
        panel_->setTemperatureUnit(TemperatureUnit::Fahrenheit);
        QCOMPARE(panel_->field("EnvTemperature")->text(), QString::fromUtf8("  32.0°F"));
    }

    // When the positioner stops answering, its field says so, and the elevation keeps the last
    // shown text instead of the new 10.0.
    void anglesKeepTheirTextWithoutPositioner() {
        panel_->showStatus(twoReceiverState());
        LinkState noPositioner = twoReceiverState();
        noPositioner.status.positionerPresent = 0;
        noPositioner.status.elevation = 10.0f;
        panel_->showStatus(noPositioner);
        QCOMPARE(panel_->field("Positioner")->text(), QStringLiteral("no response"));
        QCOMPARE(panel_->field("Elevation")->text(), QString::fromUtf8("  90.00°"));
    }

    // FormShow copies config and the connection's settings into the controls. The address keeps
    // its first octet in the lowest byte, so 0xC0 in the low byte shows as 192 in the first field.
    // Quit-repetition is disabled because no retry cycle runs, and the DNS name button is disabled
    // while DNS is off.
    void dialogShowsAndCancelRestores() {
        HostConfig& config = form_->config();
        config.interfaceLan = 1;
        config.radiometerIp = 0x0100A8C0;
        config.autoConnect = 0;
        com_->setRadiometerAddress(config.radiometerIp, 7777);
        dialog_->FormShow();
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Define Serial / TCP-IP Interfaces"));
        QVERIFY(dialog_->lanButton()->isChecked());
        QCOMPARE(dialog_->octet(0)->text(), QStringLiteral("192"));
        QCOMPARE(dialog_->octet(3)->text(), QStringLiteral("1"));
        QCOMPARE(dialog_->portEdit()->text(), QStringLiteral("7777"));
        QVERIFY(!dialog_->quitRepetitionButton()->isEnabled());
        QVERIFY(!dialog_->dnsNameButton()->isEnabled());

        // These controls act at once on config and on the connection, so Cancel has to undo them.
        dialog_->autoConnectBox()->click();
        QCOMPARE(config.autoConnect, 1);
        dialog_->useDnsBox()->click();
        QVERIFY(com_->useDns());
        QVERIFY(dialog_->dnsNameButton()->isEnabled());
        dialog_->serialButton()->click();
        QCOMPARE(int(config.interfaceLan), 0);
        config.temperatureUnit = 2; // another window's field, changed meanwhile

        // Cancel restores only the fields the dialog itself changed, so the temperature unit
        // changed elsewhere meanwhile survives.
        dialog_->CancelClick();
        QCOMPARE(config.autoConnect, 0);
        QCOMPARE(int(config.interfaceLan), 1);
        QVERIFY(!com_->useDns());
        QCOMPARE(config.temperatureUnit, 2);
    }

    // Typing only changes the edit fields. Apply saves through the saveConfig action and copies
    // the typed octets and port to config and the live connection: octets 10, 0, 0, 5 become
    // 0x0500000A.
    void applyTakesTheAddressFields() {
        int saves = 0;
        TSerConf::Actions actions;
        actions.saveConfig = [&] {
            ++saves;
            return true;
        };
        TSerConf dialog(form_->config(), *com_, actions, form_.get());
        form_->config().interfaceLan = 1;
        com_->setRadiometerAddress(0x0100A8C0, 7777);
        dialog.FormShow();
        for (int i = 0; i < 4; ++i) {
            // Each field is cleared by selecting all and typing over it.
            dialog.octet(i)->selectAll();
            QTest::keyClicks(dialog.octet(i), i == 0 ? QStringLiteral("10") : i == 3 ? QStringLiteral("5") : QStringLiteral("0"));
        }
        dialog.portEdit()->selectAll();
        QTest::keyClicks(dialog.portEdit(), QStringLiteral("8000"));
        // Typing alone leaves the live link where it was.
        QCOMPARE(com_->radiometerAddress(), 0x0100A8C0u);
        QCOMPARE(int(com_->radiometerPort()), 7777);
        QCOMPARE(saves, 0);
        dialog.ApplyClick();
        QCOMPARE(saves, 1);
        QCOMPARE(form_->config().radiometerIp, 0x0500000Au);
        QCOMPARE(com_->radiometerAddress(), 0x0500000Au);
        QCOMPARE(int(com_->radiometerPort()), 8000);
    }

    // Serial controls write config as they change, but they touch the stored port-to-device map
    // only on a scan or Apply. Cancel undoes both.
    void serialSideEditsAndCancelRestores() {
        ComMap stored;
        int stores = 0;
        TSerConf::Actions actions;
        actions.comMap = [&] { return stored; };
        actions.storeComMap = [&](const ComMap& map) {
            stored = map;
            ++stores;
        };
        int scans = 0;
        actions.scan = [&] { ++scans; };
        TSerConf dialog(form_->config(), *com_, actions, form_.get());
        HostConfig& config = form_->config();
        config.interfaceLan = 1;
        config.serialPort = 2;
        config.baudRate = 57600;
        config.serialCableMode = 1;
        config.skipCableCheck = 0;
        config.autoConnect = 1;
        dialog.FormShow();
        dialog.show();
        // Only the group for the chosen interface is visible, and switching to serial swaps the
        // two.
        QVERIFY(dialog.lanGroup()->isVisible());
        QVERIFY(!dialog.serialGroup()->isVisible());
        dialog.serialButton()->click();
        QCOMPARE(int(config.interfaceLan), 0);
        QVERIFY(!dialog.lanGroup()->isVisible());
        QVERIFY(dialog.serialGroup()->isVisible());
        QVERIFY(dialog.comButton(2)->isChecked());
        // Each port's default device is /dev/ttyS followed by the port number minus one, and the
        // map stores it at index port minus one.
        QCOMPARE(dialog.deviceEdit(2)->text(), QStringLiteral("/dev/ttyS1"));
        QCOMPARE(dialog.baudList()->currentText(), QStringLiteral("57600"));
        QVERIFY(dialog.cableButton(1)->isChecked());
        QVERIFY(!dialog.skipCableCheckBox()->isChecked());

        dialog.comButton(3)->click();
        // setCurrentIndex alone does not update config, so activated is emitted by hand; index 0
        // holds 38400.
        dialog.baudList()->setCurrentIndex(0);
        emit dialog.baudList()->activated(0);
        dialog.cableButton(2)->click();
        dialog.skipCableCheckBox()->click();
        dialog.deviceEdit(3)->selectAll();
        QTest::keyClicks(dialog.deviceEdit(3), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(stores, 0);
        QCOMPARE(config.serialPort, 3);
        QCOMPARE(config.baudRate, 38400);
        QCOMPARE(config.serialCableMode, 2);
        QCOMPARE(int(config.skipCableCheck), 1);

        // The scan runs without connecting, on the devices as typed.
        dialog.scanButton()->click();
        // The scan turns auto-connect off in both config and the box, stores the typed device for
        // port 3 at index 2, and calls the scan action once.
        QCOMPARE(scans, 1);
        QCOMPARE(config.autoConnect, 0);
        QVERIFY(!dialog.autoConnectBox()->isChecked());
        QCOMPARE(stored.devices[2], std::string("/dev/ttyUSB0"));
        // showPortChoice reports a scan result by setting the baud list to the rate found.
        dialog.showPortChoice(3, 115200);
        QCOMPARE(dialog.baudList()->currentText(), QStringLiteral("115200"));

        // Cancel puts back every serial field, auto-connect and the stored map, whose port 3 entry
        // returns to its default.
        dialog.CancelClick();
        QCOMPARE(int(config.interfaceLan), 1);
        QCOMPARE(config.serialPort, 2);
        QCOMPARE(config.baudRate, 57600);
        QCOMPARE(config.serialCableMode, 1);
        QCOMPARE(int(config.skipCableCheck), 0);
        QCOMPARE(config.autoConnect, 1);
        QCOMPARE(stored.devices[2], std::string("/dev/ttyS2"));
    }

    // With no port chosen, no port button is checked. Apply stores every device field: typed text
    // as it stands, and a cleared field as the port's default.
    void applyKeepsTheDevicesAndAScanShowsItsChoice() {
        ComMap stored;
        TSerConf::Actions actions;
        actions.comMap = [&] { return stored; };
        actions.storeComMap = [&](const ComMap& map) { stored = map; };
        TSerConf dialog(form_->config(), *com_, actions, form_.get());
        form_->config().interfaceLan = 0;
        form_->config().serialPort = -1; // none chosen
        dialog.FormShow();
        for (int port = 1; port <= 4; ++port) QVERIFY(!dialog.comButton(port)->isChecked());
        dialog.deviceEdit(1)->setText(QStringLiteral("sim:/tmp/kalto-null-modem"));
        dialog.deviceEdit(4)->clear(); // an empty field keeps the port's default
        dialog.ApplyClick();
        QCOMPARE(stored.devices[0], std::string("sim:/tmp/kalto-null-modem"));
        QCOMPARE(stored.devices[3], std::string("/dev/ttyS3"));
        // A scan's choice checks the port button and writes the port into config.
        dialog.showPortChoice(1, 38400);
        QVERIFY(dialog.comButton(1)->isChecked());
        QCOMPARE(form_->config().serialPort, 1);
        QCOMPARE(dialog.baudList()->currentText(), QStringLiteral("38400"));
    }

    // A restored connection clears an old error left in the scan field.
    void aRestoredConnectionDropsTheOldError() {
        dialog_->showScanText(QStringLiteral("The attempt to connect was forcefully rejected!"));
        dialog_->connectionRestored();
        QVERIFY(dialog_->scanField()->text().isEmpty());
    }

    // An unused loopback port refuses the connection, and a zero host pause lets the retry cycle
    // start without delay. The failure must start the RepeatLAN timer, show the rejection in the
    // TCP/IP status field and enable the quit button.
    void quitRepetitionStopsTheRetryCycle() {
        const uint16_t port = test::unusedLoopbackPort();
        com_->setDisplay(display_.get());
        com_->setUiBridge(&form_->uiBridge());
        LinkTimings quick;
        quick.hostIpPause = std::chrono::milliseconds(0);
        com_->setTimings(quick);
        com_->setRadiometerAddress(0x0100007F, port);
        com_->Start_LAN_Client();
        com_->Queue_Command(GET_PW_STATUS);
        QTRY_VERIFY(form_->timer(MainTimer::RepeatLAN)->isActive());
        QCOMPARE(form_->statusField(StatusField::TcpIp), QStringLiteral("The attempt to connect was forcefully rejected!"));
        QVERIFY(dialog_->quitRepetitionButton()->isEnabled());
        // After quitting, the timer is stopped by hand and one more retry is queued. Once the
        // worker is idle with nothing queued, the timer must still be off, which shows the cycle
        // has ended.
        dialog_->quitRepetitionButton()->click();
        QVERIFY(!dialog_->quitRepetitionButton()->isEnabled());
        form_->timer(MainTimer::RepeatLAN)->stop();
        com_->Queue_Retry_Command();
        QTRY_VERIFY(com_->workerIdle() && com_->pendingCommands() == 0);
        QVERIFY(!form_->timer(MainTimer::RepeatLAN)->isActive());
    }

    void wrongPasswordShowsTheMessageBox() {
        // This server answers every request with the password error code alone.
        test::FakeRadiometer server([](const test::FakeRadiometer::Bytes&) {
            return std::vector<test::FakeRadiometer::Bytes>{{PW_ERROR}};
        });
        com_->setDisplay(display_.get());
        com_->setUiBridge(&form_->uiBridge());
        com_->setRadiometerAddress(0x0100007F, server.port());
        com_->Start_LAN_Client();
        com_->Queue_Command(GET_PW_STATUS);
        // The error reaches a message box through the form's bridge, and the link never comes up.
        QTRY_VERIFY(messages_.contains(QStringLiteral("Your user password is not correct!| |Network Passwords")));
        QVERIFY(!com_->linkUp());
        QCOMPARE(form_->statusField(StatusField::Sent), QStringLiteral(">:5"));
        QTRY_COMPARE(form_->statusField(StatusField::Received), QStringLiteral("<:1"));
    }

    void connectionDisplayTitlesAndSetsThePoll() {
        // A connection state sets the form title from the radiometer name, copies model number and
        // position into config, sets the mode field and chooses the measurement poll: 500 ms in
        // the default mode, 50 ms for modeValue 2.
        display_->showConnection(twoReceiverState());
        QCOMPARE(form_->windowTitle(), QStringLiteral("ORVEN-MISTRAL (Version 8.02), Radiometer: R1  <<127.0.0.1:7777>>"));
        QCOMPARE(form_->timer(MainTimer::MeasurementTimer)->interval(), 500);
        QCOMPARE(form_->config().modelNumber, 2);
        QCOMPARE(form_->config().latitude, -12.5f);
        QCOMPARE(form_->statusField(StatusField::Mode), QStringLiteral("Mode: STANDBY"));
        LinkState fast = twoReceiverState();
        fast.model.modeValue = 2;
        display_->showConnection(fast);
        QCOMPARE(form_->timer(MainTimer::MeasurementTimer)->interval(), 50);
    }

    void animationAndResultsWindow() {
        // Each display call maps onto one window effect: the animation onto the Connecting timer,
        // the results calls onto the results window, and the status bar texts onto the message and
        // mode fields.
        display_->setConnectingAnimation(true);
        QVERIFY(form_->timer(MainTimer::Connecting)->isActive());
        display_->setConnectingAnimation(false);
        QVERIFY(!form_->timer(MainTimer::Connecting)->isActive());
        display_->showResultsWindow();
        QVERIFY(results_->isVisible());
        display_->showResultsAction("Connecting to radiometer in progress...");
        display_->showResultsOutcome("Connection successfully established.");
        QCOMPARE(results_->outcome(), QStringLiteral("Connection successfully established."));
        display_->closeResultsWindow();
        QVERIFY(!results_->isVisible());
        display_->showStatusBar("Message: Radiometer connected", "Mode: CONNECTED");
        QCOMPARE(form_->statusField(StatusField::Message), QStringLiteral("Message: Radiometer connected"));
        QCOMPARE(form_->statusField(StatusField::Mode), QStringLiteral("Mode: CONNECTED"));
    }

    // This thread processes no events, so the LAN thread's first display step waits for
    // it; stopping the link from here must not wait for that step.
    void stopOnTheUiThreadWhileTheLanThreadWaitsForIt() {
        // The server answers password status, so the LAN thread gets as far as a display step on
        // the bridge, which cannot run while this thread stays in the test. Stop_LAN_Client must
        // still return in under 5 s with no worker running.
        test::FakeRadiometer server(passwordStatus);
        WatchedBridge bridge(form_->uiBridge());
        com_->setDisplay(display_.get());
        com_->setUiBridge(&bridge);
        com_->setRadiometerAddress(0x0100007F, server.port());
        com_->Start_LAN_Client();
        com_->Queue_Command(GET_PW_STATUS);
        bridge.waitUntilAStepWaits();
        QElapsedTimer elapsed;
        elapsed.start();
        com_->Stop_LAN_Client();
        QVERIFY(!com_->workersRunning());
        QVERIFY(elapsed.elapsed() < 5000);
    }

    // detachFrontEnd stops the workers while a display step waits. Processing events afterwards
    // must leave the TCP/IP status field as it was before the start, so the dropped step never
    // ran.
    void detachingDropsTheStepsLeftForTheWindows() {
        test::FakeRadiometer server(passwordStatus);
        WatchedBridge bridge(form_->uiBridge());
        com_->setDisplay(display_.get());
        com_->setUiBridge(&bridge);
        com_->setRadiometerAddress(0x0100007F, server.port());
        const QString before = form_->statusField(StatusField::TcpIp);
        com_->Start_LAN_Client();
        com_->Queue_Command(GET_PW_STATUS);
        bridge.waitUntilAStepWaits();
        com_->detachFrontEnd();
        QVERIFY(!com_->workersRunning());
        QCoreApplication::processEvents(); // the dropped step's turn comes and goes
        QCOMPARE(form_->statusField(StatusField::TcpIp), before);
    }

    // The configured address is not where the server is. With DNS on, the test resolves the name
    // to the loopback address, so the request reaches the fake server and the stored first octet
    // becomes 127.
    void lanTestWithDnsResolvesAwayFromTheWindow() {
        test::FakeRadiometer server(passwordStatus);
        com_->setDisplay(display_.get());
        com_->setUiBridge(&form_->uiBridge());
        form_->config().interfaceLan = 1;
        com_->setRadiometerAddress(0x0A000005, server.port());
        com_->setUseDns(true);
        com_->setDnsName("localhost");
        dialog_->TestLANClick();
        QTRY_VERIFY(server.requestCodes() == std::vector<uint8_t>{GET_PW_STATUS});
        QCOMPARE(com_->radiometerAddress() & 0xFF, 127u);
    }

    void lanTestTextsGoToTheDialog() {
        // With the LAN test mark set, connection texts also go to the dialog's scan field. Once
        // the mark is cleared, the dialog keeps the last test text.
        com_->setLanTestMark(true);
        display_->showConnectionText("Testing...");
        QCOMPARE(dialog_->scanField()->text(), QStringLiteral("Testing..."));
        QCOMPARE(QString::fromStdString(form_->connectionText()), QStringLiteral("Testing..."));
        com_->setLanTestMark(false);
        display_->showConnectionText("STANDBY");
        QCOMPARE(dialog_->scanField()->text(), QStringLiteral("Testing..."));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_, lockDir_;
    std::unique_ptr<TForm1> form_;
    // Given the display and the form's bridge, so cleanup resets it before either of them.
    std::unique_ptr<EthernetCom> com_;
    // Owned by form_ through Qt parenting; these pointers dangle once cleanup resets the form.
    StatusDisplayPanel* panel_ = nullptr;
    TConnectionResults* results_ = nullptr;
    TSerConf* dialog_ = nullptr;
    std::unique_ptr<GuiLinkDisplay> display_;
    QStringList messages_;
};

QTEST_MAIN(LinkWindowsTest)
#include "link_windows_test.moc"
