// The network windows. The test process moves into a network namespace of its own
// before anything runs, so that the host adapter window's "Apply" changes only the
// veth pair the test makes there, never this machine's network.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <sched.h>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/config_file.h"
#include "common/ipv4.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/link/link_windows.h"
#include "gui/link/tserconf.h"
#include "gui/netadmin/install_network_windows.h"
#include "gui/netadmin/octet_row.h"
#include "gui/netadmin/tchangenetwork.h"
#include "gui/netadmin/tethernetpw.h"
#include "gui/netadmin/thostips.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "netadmin/host_adapters.h"
#include "netadmin/network_changer.h"
#include "netadmin/program_run.h"

using namespace kalto;

namespace {

// Runs during static initialisation, before QTEST_MAIN starts any test. On failure the process
// stays in the machine's namespace and the namespace test skips itself.
const bool kOwnNamespace = ::unshare(CLONE_NEWNET) == 0;

// Dereferences the parsed result without a check, so only valid dotted literals are passed.
uint32_t ip(const char* text) { return *ipv4FromText(text); }

// Whether `code` waits in the queue: the queue never takes a pending code twice.
bool queued(EthernetCom& com, uint8_t code) { return !com.Queue_Command(code); }

// Sets the text directly rather than sending keys, so no key-driven focus moves or per-key checks
// run.
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
}

} // namespace

class NetworkWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Temporary working and lock directories keep configuration files and locks inside the test.
    // The ModalAnswers hooks record message and question texts instead of showing boxes, and every
    // question is answered with answer_.
    void initTestCase() {
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        installLinkWindows(*form_);
        installNetworkWindows(*form_);
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
        ModalAnswers::decide = [this](const QString& text) {
            questions_ << text;
            return answer_;
        };
    }
    // Runs before each test, so each one starts with no recorded texts and questions answered yes.
    void init() {
        messages_.clear();
        questions_.clear();
        answer_ = true;
    }
    void cleanupTestCase() {
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
        // Deleting kc0 also removes its veth peer kc1. The results are ignored, so a name that
        // does not exist does no harm.
        for (const char* name : {"kc0", "kd0"}) runProgram({"ip", "link", "del", name});
    }

    void passwordWindowOpensLockedAndChecksTheAdministrator() {
        TEthernetPW* pw = passwords();
        // The window opens with its change buttons and checkbox disabled until an administrator
        // password is accepted.
        pw->FormShow();
        QVERIFY(!pw->changePasswordButton()->isEnabled());
        QVERIFY(!pw->changeSettingsButton()->isEnabled());
        QVERIFY(!pw->lockOutButton()->isEnabled());
        QVERIFY(!pw->enableCheckBox()->isEnabled());
        QCOMPARE(pw->adminEdit()->maxLength(), 18);
        QCOMPARE(pw->adminEdit()->echoMode(), QLineEdit::Password);

        // The stored administrator checksum is set to that of "SECRET9", so "secret8" must be
        // rejected.
        ethernetCom().updateState([](LinkState& s) { s.adminChecksum = passwordChecksum("SECRET9"); });
        type(pw->adminEdit(), QStringLiteral("secret8"));
        pw->AdminPasswordEnter();
        QCOMPARE(pw->adminStatus()->text(), QStringLiteral("Your Administrator password is not correct!"));
        QVERIFY(pw->adminStatus()->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(!pw->administratorAuthorised());
        QVERIFY(!pw->changePasswordButton()->isEnabled());

        // "Secret9" differs from the stored password only in case and is accepted. The second
        // entry is accepted too, with the same status text and buttons.
        for (const char* entry : {"Secret9", "hAlCyOnDrIfTeR"}) {
            type(pw->adminEdit(), QString::fromLatin1(entry));
            pw->AdminPasswordEnter();
            QCOMPARE(pw->adminStatus()->text(), QStringLiteral("Your Administrator password is correct!"));
            QVERIFY(pw->administratorAuthorised());
            QVERIFY(pw->changePasswordButton()->isEnabled());
            QVERIFY(pw->lockOutButton()->isEnabled());
        }
    }

    void administratorPasswordChangeRules() {
        TEthernetPW* pw = passwords();
        struct Case {
            const char* password;
            const char* confirmation;
            const char* message;
        };
        // The cases are a five-character password (too short), a mismatched confirmation, and
        // "abcdef" against "ABCDEF", which is accepted.
        const Case cases[] = {
            {"abcde", "abcde", "The password length should be at least 6 characters!|Please add more characters...|Password Format"},
            {"abcdefg", "abcdefh", "The new password and the confirmation password|are not identical!|Password Mismatch"},
            {"abcdef", "ABCDEF", "New Administrator password sent to Radiometer PC!| |Password Change"},
        };
        for (const Case& c : cases) {
            // Cleared per case so each case is compared against exactly its own message. The
            // confirmation question is asked every time, including for the rejected cases.
            messages_.clear();
            type(pw->newAdminEdit(), QString::fromLatin1(c.password));
            type(pw->confirmAdminEdit(), QString::fromLatin1(c.confirmation));
            pw->ChangePasswordClick();
            QCOMPARE(questions_.last(), QStringLiteral("Do you really want to change the|Administrator password?|Password"));
            QCOMPARE(messages_, QStringList{QString::fromLatin1(c.message)});
        }
        // After the accepted case, the stored checksum equals that of "ABCDEF".
        QCOMPARE(ethernetCom().snapshot().adminChecksum, passwordChecksum("ABCDEF"));
        QVERIFY(!ethernetCom().linkUp());
        // queued() is false: the link is down, so CHANGE_ADMIN_PW was never put in the queue.
        QVERIFY(!queued(ethernetCom(), CHANGE_ADMIN_PW)); // without the link the change stays here
    }

    void userPasswordSettingsReachTheConfigurationFile() {
        TEthernetPW* pw = passwords();
        // With the user password enabled and confirmed in another case, ChangeSettingsClick stores
        // the checksum in the link layer and in the configuration file.
        pw->enableCheckBox()->setChecked(true);
        type(pw->newUserEdit(), QStringLiteral("userpw"));
        type(pw->confirmUserEdit(), QStringLiteral("USERPW"));
        pw->ChangeSettingsClick();
        QCOMPARE(messages_.last(),
                 QStringLiteral("New password and activation status have been sent to Radiometer PC!| |Password Change"));
        QCOMPARE(ethernetCom().userPasswordChecksum(), passwordChecksum("USERPW"));
        QCOMPARE(storedUserChecksum(), passwordChecksum("USERPW"));

        // Clearing asks first (answered yes) and resets both the link-layer and the stored
        // checksum to 0.
        pw->ClearUserPasswordClick();
        QCOMPARE(questions_.last(), QStringLiteral("Do you really want to reset the User access|on this Host PC?|User Access"));
        QCOMPARE(messages_.last(), QStringLiteral("The User access on this Host PC|has been resetted!|Password Mismatch"));
        QCOMPARE(ethernetCom().userPasswordChecksum(), 0);
        QCOMPARE(storedUserChecksum(), 0);

        type(pw->userEdit(), QStringLiteral("x"));
        pw->UserPasswordEnter(); // takes the entry at once and closes
        // The entry "x" yields the checksum of "X", and the window queues GET_PW_STATUS.
        QCOMPARE(ethernetCom().userPasswordChecksum(), passwordChecksum("X"));
        QVERIFY(queued(ethernetCom(), GET_PW_STATUS));
    }

    void wrongUserPasswordOpensThePasswordWindow() {
        // The link layer's display asks for the password window itself rather than a message box,
        // with a red user status and settings locked.
        ethernetCom().display([](LinkDisplay& d) { d.showWrongPassword(); });
        TEthernetPW* pw = passwords();
        QVERIFY(pw->isVisible());
        QVERIFY(messages_.isEmpty()); // the window, not a message box
        QCOMPARE(pw->userStatus()->text(), QStringLiteral("Your user password is not correct!"));
        QVERIFY(pw->userStatus()->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(!pw->changeSettingsButton()->isEnabled());
        ethernetCom().display([](LinkDisplay& d) { d.closePasswordAndInterfaceWindows(); });
        QVERIFY(!pw->isVisible());
    }

    void radiometerSettingsWindowRules() {
        // The second constructor argument is the administrator check used by Send, and it refuses
        // at first because `accept` is false.
        EthernetCom com; // a layer of its own whose client never runs: the queue shows what was asked
        bool accept = false;
        TChangeNetwork window(com, [&accept] { return accept; });
        window.FormShow();
        // Showing the window asks the radiometer for its current settings.
        QVERIFY(queued(com, GET_SERVER_IPS));
        window.showSettings({ip("192.168.0.2"), ip("255.255.0.0"), ip("192.168.0.1"), 7777});
        QCOMPARE(window.portEdit()->text(), QStringLiteral("7777"));
        QCOMPARE(window.maskRow()->value(), ip("255.255.0.0"));

        window.maskRow()->setTexts({"1", "2", "3", "4"});
        QTest::mouseClick(window.maskRow()->field(0), Qt::LeftButton);
        QCOMPARE(window.maskRow()->value(), ip("255.255.255.0"));
        // A gateway with an empty octet, once left, is replaced by the address shown earlier,
        // 192.168.0.2.
        window.gatewayRow()->setTexts({"10", "0", "", "0"});
        emit window.gatewayRow()->fieldLeft();
        QCOMPARE(window.gatewayRow()->value(), ip("192.168.0.2"));

        window.addressRow()->setTexts({"10", "1", "2", "3"});
        window.SendClick();
        QCOMPARE(messages_.last(), QStringLiteral("The entered Administrator password is not correct!|Process aborted...|Invalid Password"));
        // A true result means SET_SERVER_IPS was not already pending, so the refused Send queued
        // nothing. This call queues it now, which is why a fresh layer is used below.
        QVERIFY(com.Queue_Command(SET_SERVER_IPS)); // it was not queued
        EthernetCom other;
        TChangeNetwork sending(other, [] { return true; });
        sending.showSettings({ip("10.1.2.3"), ip("255.255.255.0"), ip("10.1.2.1"), 7000});
        sending.SendClick();
        QVERIFY(queued(other, SET_SERVER_IPS));
        ServerSettings sent;
        // The queued command's arguments carry the new server settings that were shown before
        // Send.
        other.editArguments([&](CommandArguments& a) { sent = a.newServer; });
        QCOMPARE(sent.address, ip("10.1.2.3"));
        QCOMPARE(sent.gateway, ip("10.1.2.1"));
        QCOMPARE(sent.port, uint16_t(7000));
    }

    void threeDigitsOrEnterMoveToTheNextOctetField() {
        EthernetCom com;
        TChangeNetwork window(com, [] { return false; });
        window.show();
        window.activateWindow();
        // Real key clicks need the window to be active, or focus changes would not be seen.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.addressRow()->field(0)->setFocus();
        // Three digits move focus to the next octet and two do not. Return also moves on, and from
        // the last address octet it moves to the first mask field.
        QTest::keyClicks(window.addressRow()->field(0), QStringLiteral("192"));
        QTRY_COMPARE(QApplication::focusWidget(), window.addressRow()->field(1));
        QTest::keyClicks(window.addressRow()->field(1), QStringLiteral("16"));
        QCOMPARE(QApplication::focusWidget(), window.addressRow()->field(1));
        QTest::keyClick(window.addressRow()->field(1), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), window.addressRow()->field(2));
        window.addressRow()->field(3)->setFocus();
        QTest::keyClick(window.addressRow()->field(3), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), window.maskRow()->field(0));
        window.close();
    }

    void interfaceDialogHoldsTheNetworkButtonsInItsLanGroup() {
        auto* dialog = form_->findChild<TSerConf*>();
        QVERIFY(dialog);
        QStringList captions;
        for (auto* button : dialog->lanGroup()->findChildren<QPushButton*>()) captions << button->text();
        for (const char* caption : {"Host Adapters", "Radiometer Network", "Network Passwords"})
            QVERIFY2(captions.contains(QLatin1String(caption)), caption);
        // The dialog is as high as the group it shows, whichever was shown before.
        dialog->FormShow();
        // Switching to the serial group and back to LAN must give the same height as the first LAN
        // view.
        dialog->show();
        dialog->lanButton()->click();
        const int lanHeight = dialog->height();
        dialog->serialButton()->click();
        dialog->lanButton()->click();
        QCOMPARE(dialog->height(), lanHeight);
        // The host adapter window opens once the discovery (on its worker) has run.
        auto* hosts = form_->findChild<THostIPs*>();
        QVERIFY(hosts && !hosts->isVisible());
        // The window opens only after discovery has run on its worker, hence QTRY_VERIFY below.
        for (auto* button : dialog->lanGroup()->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Host Adapters")) button->click();
        QTRY_VERIFY(hosts->isVisible());
        hosts->close();
        dialog->CancelClick();
        ethernetCom().Stop_LAN_Client(); // "LAN" started the client; this test has no radiometer
    }

    void hostAdapterWindowAppliesInsideTheNamespace() {
        if (!kOwnNamespace) QSKIP("creating a network namespace is not allowed here (needs root or user namespaces)");
        if (!runProgram({"ip", "-V"}).started) QSKIP("the ip tool (iproute2) is not installed");
        HostAdapters adapters;
        SystemNetworkChanger changer;
        Files files(dir_->path().toStdString() + "/");
        int refreshed = 0;
        // Runs discovery at once on this thread, so discoverThen calls `then` synchronously and
        // the refresh count is exact.
        auto discover = [&] { adapters.Get_Current_IP_Settings({false, {}, std::nullopt}, files); };
        auto discoverThen = [&](const std::function<void()>& then) {
            discover();
            then();
        };
        THostIPs window({adapters, changer, discoverThen, [&refreshed] { ++refreshed; }});
        // A new namespace holds only the loopback link, and the window shows its no-adapter label
        // with the first adapter box hidden.
        discover();
        window.FormShow();
        QVERIFY(!window.noAdapterLabel()->isHidden());
        QVERIFY(window.adapterBox(0)->isHidden());

        // Makes the veth pair kc0/kc1 inside the namespace with addresses on two separate /24
        // subnets. Each step must exit with 0.
        for (auto command : std::vector<std::vector<std::string>>{
                 {"ip", "link", "add", "kc0", "type", "veth", "peer", "name", "kc1"}, {"ip", "link", "set", "kc0", "up"},
                 {"ip", "link", "set", "kc1", "up"}, {"ip", "address", "add", "10.66.0.2/24", "dev", "kc0"},
                 {"ip", "address", "add", "10.67.0.2/24", "dev", "kc1"}})
            QCOMPARE(runProgram(command).exitCode, 0);
        // The kernel reports the carrier of a new link a moment after it is up.
        QTRY_VERIFY_WITH_TIMEOUT((discover(), adapters.adapters().size() == 2), 10000);
        window.FormShow();
        QVERIFY(window.noAdapterLabel()->isHidden());
        // Listed in interface-index order; the peer of a veth pair is made first.
        const int k = adapters.adapters()[0].name == "kc0" ? 0 : 1;
        const int other = 1 - k;
        QVERIFY(window.adapterInfo(k)->text().contains(QStringLiteral("Name: kc0")));
        QVERIFY(window.adapterInfo(k)->text().contains(QStringLiteral("Type: Static IP")));
        QCOMPARE(window.addressRow(k)->value(), ip("10.66.0.2"));

        window.addressRow(k)->setTexts({"10", "68", "0", "7"});
        window.maskRow(k)->setTexts({"", "", "", ""});
        QTest::mouseClick(window.maskRow(k)->field(0), Qt::LeftButton);
        answer_ = true;
        // With the question answered yes, peer-to-peer sets the gateway to the adapter's own
        // address, 10.68.0.7.
        window.PeerToPeerClick(k);
        QCOMPARE(window.gatewayRow(k)->value(), ip("10.68.0.7"));
        window.selectBox(k)->setChecked(true);
        window.selectBox(other)->setChecked(true);
        window.addressRow(other)->setTexts({"10", "69", "x", "2"}); // refused: left as it is
        // Apply runs with both adapters selected. It shows no message and starts the check timer.
        window.ApplyClick();
        QVERIFY(messages_.isEmpty());
        QVERIFY(window.checkTimer()->isActive());
        // Each manual tick refreshes once, so `refreshed` reaches kCheckTicks and the timer has
        // stopped after the last tick.
        for (int tick = 0; tick < THostIPs::kCheckTicks; ++tick) window.CheckTimerTimer();
        QVERIFY(!window.checkTimer()->isActive());
        QCOMPARE(refreshed, THostIPs::kCheckTicks);
        QVERIFY(window.adapterInfo(k)->text().contains(QStringLiteral("IP address: 10.68.0.7")));
        QVERIFY(window.adapterInfo(k)->text().contains(QStringLiteral("Subnet mask: 255.255.255.0")));
        // The other adapter's octet "x" was refused, so kc1 keeps 10.67.0.2.
        QCOMPARE(window.addressRow(other)->value(), ip("10.67.0.2"));
    }

private:
    TEthernetPW* passwords() { return form_->findChild<TEthernetPW*>(); }
    // Reads the whole configuration file from the CONFIG folder in the working directory, decodes
    // it and returns the user password checksum it holds.
    int32_t storedUserChecksum() const {
        std::ifstream in(dir_->path().toStdString() + "/CONFIG/" + kConfigFileName, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        HostConfig config;
        decodeHostConfig(bytes, config);
        return config.userPasswordChecksum;
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> lockDir_;
    std::unique_ptr<TForm1> form_;
    // Messages and questions recorded by the ModalAnswers hooks since the last init().
    QStringList messages_;
    QStringList questions_;
    // What the decide hook returns to every question. It is reset to true before each test.
    bool answer_ = true;
};

QTEST_MAIN(NetworkWindowsTest)
#include "network_windows_test.moc"
