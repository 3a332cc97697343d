/*
 * Drives the diagnostics window (TDiag) with its real controls, looked up by object name. Each
 * test builds a TForm1 in temporary working and lock directories with both main timers stopped, an
 * EthernetCom tied to the form's UI bridge, and the window as a child of the form. Modal messages,
 * yes/no questions and password prompts are caught through the ModalAnswers and TPassword hooks
 * and recorded for comparison. Tests that need a link call startRadiometer(), whose server replies
 * with a canned answer per code or else with the simulated radiometer's reply, and whose recorded
 * requests are read back by code through sent().
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <map>
#include <memory>

#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/netadmin/passwords/tpassword.h"
#include "gui/positioner/install_diag.h"
#include "gui/positioner/positioner_page.h"
#include "gui/positioner/system_page.h"
#include "gui/positioner/tdiag.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/fake_radiometer.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "sim_test_support.h"

using namespace kalto;
using Bytes = std::vector<uint8_t>;

namespace {

// Expected modal texts exactly as the message hook receives them: the parts joined by '|',
// compared whole.
constexpr const char* kNotConnected = "Not connected to radiometer!| |No Connection";
constexpr const char* kNoPositioner = "No positioner detected!| |No Positioner";
constexpr const char* kDegree = "\u00B0";

// Reads the index-th 4-byte value of a recorded request, counting from byte 5, in host byte order;
// index 1 reads bytes 9 to 12. memcpy avoids an unaligned float read.
float floatAt(const Bytes& request, size_t index) {
    float v = 0;
    std::memcpy(&v, request.data() + 5 + 4 * index, 4);
    return v;
}

// Same layout as floatAt, read as a signed 32-bit integer; the tests use it for counts, flags and
// periods.
int32_t intAt(const Bytes& request, size_t index) {
    int32_t v = 0;
    std::memcpy(&v, request.data() + 5 + 4 * index, 4);
    return v;
}

// A page that records what the frame asks of it.
class RecordingPage : public DiagPage {
public:
    // log_ is a reference to a list the test owns, so the page must not log once that list is
    // gone; the test unregisters both factories before it returns.
    RecordingPage(QStringList& log, QString name, QWidget* parent) : DiagPage(parent), log_(log), name_(name) {}
    // The tests never bring the link up before showing, so this always logs " shown off" there.
    void windowShown(bool connected) override { log_ << name_ + (connected ? " shown on" : " shown off"); }
    void pageActivated() override { log_ << name_ + " activated"; }
    void pageLeft() override { log_ << name_ + " left"; }
    // Logs the step's integer value, so the expected log names the close steps by number, 1 to 5.
    void closeStep(DiagCloseStep step) override { log_ << name_ + QStringLiteral(" step %1").arg(int(step)); }

private:
    QStringList& log_;
    QString name_;
};

} // namespace

class DiagWindowTest : public QObject {
    Q_OBJECT

private:
    // The simulated radiometer answers every request unless a test answers a code itself.
    void startRadiometer(std::vector<float> frequencies = {23.84f, 31.4f}) {
        // The frequency list sets what the simulated instrument reports;
        // twoReceiversFillFourPanels passes two and expects two receivers' worth of panels.
        auto settings = sim::test::worldSettings(simFiles_->path());
        settings.instrument.frequencies = std::move(frequencies);
        radiometer_ = std::make_unique<sim::Radiometer>(settings, sim::AccessSettings{});
        // Called for each request the server receives. An empty request gets no reply, and a
        // canned answer keyed by the request's first byte (the command code) wins over the
        // simulator. answersMutex_ is also taken by answer(), so the map is never read while it is
        // being changed.
        server_ = std::make_unique<test::FakeRadiometer>([this](const Bytes& request) {
            if (request.empty()) return std::vector<Bytes>{};
            {
                std::lock_guard lock(answersMutex_);
                if (auto it = answers_.find(request[0]); it != answers_.end()) return std::vector<Bytes>{it->second};
            }
            // A request that does not frame completely gets no reply at all. The client address is
            // set to the loopback address the link uses.
            auto framed = sim::frameRequest(request);
            if (framed.status != sim::ParseStatus::Complete) return std::vector<Bytes>{};
            framed.request.client = 0x0100007F;
            return std::vector<Bytes>{radiometer_->handle(framed.request).reply};
        });
        server_->setSegmentPause(std::chrono::milliseconds(0));
        com_->setRadiometerAddress(0x0100007F, server_->port());
        com_->setHostAddress(0x0100007F); // loopback only: no routed host address to find
        com_->Start_LAN_Client();
        // The IDENTITY exchange is what brings the link up. The three waits run in order: link up,
        // an identity reply counted, then a control that the identity's listeners enable.
        com_->Queue_Command(IDENTITY);
        QTRY_VERIFY(com_->linkUp());
        QTRY_VERIFY(com_->snapshot().identityReplies > 0);
        QTRY_VERIFY(find<QPushButton>("NDLoadBut")->isEnabled()); // the identity's listeners have run
    }

    // Replaces any earlier canned reply for the code; it is sent unchanged on every later request
    // with that code until cleanup clears the map.
    void answer(uint8_t code, Bytes reply) {
        std::lock_guard lock(answersMutex_);
        answers_[code] = std::move(reply);
    }

    // Requests come back in the order the server received them, so back() is the most recent one
    // with that code.
    std::vector<Bytes> sent(uint8_t code) const {
        std::vector<Bytes> out;
        for (const Bytes& r : server_->requests())
            if (!r.empty() && r[0] == code) out.push_back(r);
        return out;
    }

    // Queues a marker and waits until it went out: everything queued before has gone.
    void drain() {
        // The count is taken first so that markers from earlier drains are not counted. This
        // relies on commands going out in the order they were queued. The second wait makes sure
        // the replies are handled too, not just sent.
        const size_t before = sent(GET_AZI_OFFSET).size();
        com_->Queue_Command(GET_AZI_OFFSET);
        QTRY_VERIFY(sent(GET_AZI_OFFSET).size() > before);
        QTRY_COMPARE(com_->pendingCommands(), size_t(0));
    }

    // A code is never pending twice: before sending one again, the last must be done.
    void settle() { QTRY_COMPARE(com_->pendingCommands(), size_t(0)); }

    // qFatal stops the whole run on a misspelt control name instead of crashing later on a null
    // pointer.
    template <typename W>
    W* find(const char* name) const {
        W* w = diag_->findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no control %s", name);
        return w;
    }

    void click(const char* name) { find<QPushButton>(name)->click(); }

    // setText alone does not emit editingFinished, and that signal is what makes the window clamp
    // and rewrite a field.
    void type(const char* name, const QString& text) {
        QLineEdit* e = find<QLineEdit>(name);
        e->setText(text);
        emit e->editingFinished();
    }

    // Writes the angles straight into the link state with no radiometer involved. The relative
    // moves are computed from these values.
    void setAngles(float elevation, float azimuth) {
        com_->updateState([&](LinkState& s) {
            s.status.elevation = elevation;
            s.status.azimuth = azimuth;
        });
    }

private slots:
    // With the start and measurement timers stopped, the form makes no timed calls of its own
    // during a test. No server is started here, so a test without startRadiometer() has no link.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        simFiles_ = std::make_unique<sim::test::TempDir>();
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        form_->timer(MainTimer::StartTimer)->stop();
        form_->timer(MainTimer::MeasurementTimer)->stop();
        com_ = std::make_unique<EthernetCom>();
        com_->setUiBridge(&form_->uiBridge());
        diag_ = new TDiag(*form_, *com_, form_.get());
        messages_.clear();
        questions_.clear();
        ModalAnswers::message = [this](const QString& text) { messages_ << text; };
        ModalAnswers::decide = [this](const QString& text) {
            questions_ << text;
            return true;
        };
        // Every password prompt records its level and returns typed_; returning no value would
        // stand for a closed dialog.
        TPassword::typedEntry = [this](int level) -> std::optional<QString> {
            passwordLevels_ << level;
            return typed_;
        };
        typed_ = QStringLiteral("HalcyonDrifter");
        passwordLevels_.clear();
    }

    // The client's workers are stopped and awaited before anything they use is destroyed. The
    // window is deleted before the link and form it refers to. The server is deleted before
    // radiometer_, which its handler calls.
    void cleanup() {
        com_->Stop_LAN_Client();
        QTRY_VERIFY(!com_->workersRunning());
        delete diag_;
        server_.reset();
        radiometer_.reset();
        com_.reset();
        form_.reset();
        answers_.clear();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
        TPassword::typedEntry = nullptr;
    }

    // First pass, no link: every button answers with the not-connected message, and none asks for
    // a password or a confirmation.
    void everyPositionerButtonIsGuarded() {
        const char* buttons[] = {"butPosiElFastUP", "butPosiElSlowUP", "butPosiElStop", "butPosiElSlowDWN",
                                 "butPosiElFastDWN", "butPosAzFastCW", "butPosAzSlowCW", "butPosiAzStop",
                                 "butPosAzSlowCCW", "butPosAzFastCCW", "EmergencyBut", "butPosiRandMove",
                                 "butPosiElGoto", "butPosiAzGoto", "ButStepGoto", "ButMARef", "butStorePosiPars",
                                 "butPosiElevZeroOffs", "butPosiAziZeroOffs", "butLoadPosiPars"};
        for (const char* b : buttons) click(b);
        QCOMPARE(messages_, QStringList(std::size(buttons), QString::fromLatin1(kNotConnected)));
        QVERIFY(passwordLevels_.isEmpty());
        QVERIFY(questions_.isEmpty());

        // Second pass, link up but no positioner: 19 of the 20 buttons give the no-positioner
        // message. "Load Parameters" queues its command instead, and with no server that command
        // stays pending, hence the count of 1.
        com_->setLinkUp(true); // no positioner reported
        messages_.clear();
        for (const char* b : buttons) click(b);
        QStringList expected(std::size(buttons) - 1, QString::fromLatin1(kNoPositioner));
        QCOMPARE(messages_, expected); // "Load Parameters" needs the link only
        QCOMPARE(com_->pendingCommands(), size_t(1));
        QCOMPARE(find<QPushButton>("butPosiRandMove")->text(), QStringLiteral("Start Random Move"));
    }

    // Worked cases: elevation steps of 120 show as 90.00 and azimuth steps of 200 as 150.00. An
    // absolute azimuth of 400 shows as 0.00, and " 10 DEG" is read as 10. Speeds of 30 and 250
    // become 50 and 220, an offset of 400 becomes 0.00 while -359.99 is kept, and 0 or non-numeric
    // text in the last two fields becomes 1. Each field pads its text differently.
    void fieldsAreClampedAndRewritten() {
        const struct {
            const char* field;
            QString typed;
            QString shown;
        } cases[] = {
            {"ElevSteps", "120", QStringLiteral("  90.00") + kDegree},
            {"AziSteps", "200", QStringLiteral("  150.00") + kDegree},
            {"MAStepAzi", "400", QStringLiteral("  0.00") + kDegree},
            {"MAStepElev", " 10 DEG", QStringLiteral("  10.00") + kDegree},
            {"AzSlow", "30", " 50"},
            {"ElFastUp", "250", " 220"},
            {"AziOffset", "400", QStringLiteral("   0.00") + kDegree},
            {"AziOffset", "-359.99", QStringLiteral(" -359.99") + kDegree},
            {"SmoothFac", "0", "   1"},
            {"CalibPer", "abc", "   1"},
        };
        for (const auto& c : cases) {
            type(c.field, c.typed);
            QCOMPARE(find<QLineEdit>(c.field)->text(), c.shown);
        }
    }

    // Worked cases: azimuth 10 moved 20 counter-clockwise is sent as 0, not 350. Azimuth 350 moved
    // 20 clockwise is sent as 0, not 10. Elevation 85 up 10 gives 90, -85 down 10 gives -90, and
    // 20 down 5 gives the plain 15.
    void relativeMovesDoNotWrapRound() {
        startRadiometer();
        const struct {
            float elevation, azimuth;
            const char* field;
            const char* step;
            const char* direction;
            const char* button;
            uint8_t command;
            float target;
        } cases[] = {
            {45, 10, "AziSteps", "20", "CCWRB", "butPosiAzGoto", POSI_GOTO_AZ, 0.0f},
            {45, 350, "AziSteps", "20", "CWRB", "butPosiAzGoto", POSI_GOTO_AZ, 0.0f},
            {85, 100, "ElevSteps", "10", "UpRB", "butPosiElGoto", POSI_GOTO_EL, 90.0f},
            {-85, 100, "ElevSteps", "10", "DownRB", "butPosiElGoto", POSI_GOTO_EL, -90.0f},
            {20, 100, "ElevSteps", "5", "DownRB", "butPosiElGoto", POSI_GOTO_EL, 15.0f},
        };
        for (const auto& c : cases) {
            setAngles(c.elevation, c.azimuth);
            type(c.field, QString::fromLatin1(c.step));
            find<QRadioButton>(c.direction)->setChecked(true);
            // The count is taken before settle() so that the wait below sees exactly this click's
            // request. settle() is needed because the previous case may still have the same goto
            // code pending.
            const size_t before = sent(c.command).size();
            settle();
            click(c.button);
            QTRY_COMPARE(sent(c.command).size(), before + 1);
            QCOMPARE(floatAt(sent(c.command).back(), 0), c.target);
        }
        // The absolute goto uses the field as rewritten: azimuth 400 shows as 0.00, so the request
        // carries 30 and 0.
        type("MAStepElev", "30");
        type("MAStepAzi", "400");
        click("ButStepGoto");
        QTRY_COMPARE(sent(POSI_GOTO_ELAZ).size(), size_t(1));
        QCOMPARE(floatAt(sent(POSI_GOTO_ELAZ)[0], 0), 30.0f);
        QCOMPARE(floatAt(sent(POSI_GOTO_ELAZ)[0], 1), 0.0f);
    }

    void closingWithResetPositionGoesBackToTheOpeningPosition() {
        startRadiometer();
        // The position to return to is the one the link state holds when show() runs, 12.5/100,
        // not the 40/200 set afterwards.
        setAngles(12.5f, 100);
        diag_->show();
        setAngles(40, 200);
        type("MAStepElev", "60");
        type("MAStepAzi", "300");
        click("ButStepGoto");
        drain(); // a code is never pending twice: the first goto must have gone
        click("butPosAzFastCW");
        find<QCheckBox>("MAResPos")->setChecked(true);
        // Closing with "reset position" checked queues a second POSI_GOTO_ELAZ to the opening
        // angles and one SET_NDDS with both values 0.
        diag_->close();
        drain();
        const auto gotos = sent(POSI_GOTO_ELAZ);
        QCOMPARE(gotos.size(), size_t(2));
        QCOMPARE(floatAt(gotos.back(), 0), 12.5f);
        QCOMPARE(floatAt(gotos.back(), 1), 100.0f);
        const auto ndds = sent(SET_NDDS);
        QCOMPARE(ndds.size(), size_t(1));
        QCOMPARE(intAt(ndds[0], 0), 0);
        QCOMPARE(intAt(ndds[0], 1), 0);
    }

    // The canned reply is the code, a positioner flag, then six int32 values written low byte
    // first. The first value, 60, lands in AzSlow and the last, 180, in ElFastDown.
    void loadParametersWithoutPositionerKeepsTheFields() {
        startRadiometer();
        Bytes reply{LOAD_POSI_PARS, 1};
        for (int32_t v : {60, 70, 80, 160, 170, 180})
            for (int i = 0; i < 4; ++i) reply.push_back(static_cast<uint8_t>(v >> (8 * i)));
        answer(LOAD_POSI_PARS, reply);
        click("butLoadPosiPars");
        QTRY_COMPARE(find<QLineEdit>("ElFastDown")->text(), QStringLiteral(" 180"));
        QCOMPARE(find<QLineEdit>("AzSlow")->text(), QStringLiteral(" 60"));
        QVERIFY(com_->snapshot().model.positionerPresent != 0);
        settle();

        // The flag is cleared and the first value's low byte becomes 99. If this reply filled the
        // fields, AzSlow would read 99, but it keeps 60.
        reply[1] = 0;
        reply[2] = 99;
        answer(LOAD_POSI_PARS, reply);
        click("butLoadPosiPars");
        QTRY_VERIFY(com_->snapshot().model.positionerPresent == 0);
        drain();
        QCOMPARE(find<QLineEdit>("AzSlow")->text(), QStringLiteral(" 60"));
    }

    // The typed values are clamped before they are sent: 30 goes out as 50 at int index 0, and 250
    // as 220 at index 4. The confirmation question is asked during the click itself, since it is
    // counted right after.
    void storeParametersAsksAndSendsTheFields() {
        startRadiometer();
        type("AzSlow", "30");
        type("ElFastUp", "250");
        click("butStorePosiPars");
        QCOMPARE(questions_.size(), 1);
        QTRY_COMPARE(sent(STORE_POSI_PARS).size(), size_t(1));
        QCOMPARE(intAt(sent(STORE_POSI_PARS)[0], 0), 50);
        QCOMPARE(intAt(sent(STORE_POSI_PARS)[0], 4), 220);
        QCOMPARE(messages_.last(), QStringLiteral("Positioner driver parameters overwritten!| |Driver Parameters"));
    }

    // With two receivers, only the receiver-3 button starts out disabled; showReceivers(3) enables
    // it. The four guarded actions below each prompt at level 2 and produce three failure
    // messages, and none of their commands is sent.
    void wrongPasswordSendsNothing() {
        startRadiometer();
        QVERIFY(find<QPushButton>("DickeCorrRec2But")->isEnabled());
        QVERIFY(!find<QPushButton>("DickeCorrRec3But")->isEnabled());
        diag_->systemPage()->showReceivers(3);
        typed_ = QStringLiteral("wrong");
        click("DickeCorrRec3But");
        click("SendAziOffsetBut");
        click("butPosiElevZeroOffs");
        click("butStoreConf");
        drain();
        QVERIFY(sent(DET_DICKE_CORR).empty() && sent(SET_AZI_OFFSET).empty() && sent(POSI_EL_ZERO).empty() &&
                sent(STORE_RAD_CONFIG).empty());
        QCOMPARE(messages_, (QStringList{"Password not correct!|Action aborted...|Authorisation Failed",
                                         "Password not correct!|Action aborted...|Authorisation Failed",
                                         "Password not correct!| |Password"}));
        QCOMPARE(passwordLevels_, (QList<int>{2, 2, 2, 2}));

        // With the accepted entry, the Dicke correction request carries the receiver number, 3, as
        // its first value.
        typed_ = QStringLiteral("halcyondrifter");
        click("DickeCorrRec3But");
        QTRY_COMPARE(sent(DET_DICKE_CORR).size(), size_t(1));
        QCOMPARE(intAt(sent(DET_DICKE_CORR)[0], 0), 3);
        click("butStoreConf");
        QTRY_COMPARE(sent(STORE_RAD_CONFIG).size(), size_t(1));
        const int32_t gps = intAt(sent(STORE_RAD_CONFIG)[0], 2);
        QCOMPARE(gps, 2);
    }

    // Dicke switching goes out as START_SWITCHING with values 2 and 200. Leaving the System page
    // sends STOP_SWITCHING with 2 and sets the label to OFF. Noise switching with a 1000 ms period
    // sends 1 and 1000.
    void dickeSwitchingStopsWhenThePageIsLeft() {
        startRadiometer();
        diag_->show();
        diag_->setCurrentPage(DiagPageKind::System);
        click("DickeOnOffBut");
        QCOMPARE(find<QLabel>("DickeStat")->text(), QStringLiteral("ON"));
        QTRY_COMPARE(sent(START_SWITCHING).size(), size_t(1));
        QCOMPARE(intAt(sent(START_SWITCHING)[0], 0), 2);
        QCOMPARE(intAt(sent(START_SWITCHING)[0], 1), 200);
        diag_->setCurrentPage(DiagPageKind::Positioner);
        QTRY_COMPARE(sent(STOP_SWITCHING).size(), size_t(1));
        QCOMPARE(intAt(sent(STOP_SWITCHING)[0], 0), 2);
        QCOMPARE(find<QLabel>("DickeStat")->text(), QStringLiteral("OFF"));
        diag_->setCurrentPage(DiagPageKind::System);
        find<QComboBox>("NoisePer")->setCurrentText(QStringLiteral("   1000 ms"));
        // A second START_SWITCHING may only be queued once the previous command is done.
        settle();
        click("NoiseOnOffBut");
        QTRY_COMPARE(sent(START_SWITCHING).size(), size_t(2));
        QCOMPARE(intAt(sent(START_SWITCHING)[1], 0), 1);
        QCOMPARE(intAt(sent(START_SWITCHING)[1], 1), 1000);
        click("DickeOnOffBut");
        QCOMPARE(find<QLabel>("DickeStat")->text(), QStringLiteral("ON"));
    }

    // Two frequencies show the first 4 of the 12 noise-diode panels and hide the rest; the last
    // shown panel's text ends in " K".
    void twoReceiversFillFourPanels() {
        startRadiometer({23.84f, 31.4f});
        diag_->show();
        click("NDLoadBut");
        SystemPage* page = diag_->systemPage();
        QTRY_VERIFY(!page->panel(SystemPage::Panel::NoiseDiode, 0)->text().isEmpty());
        for (int c = 0; c < 12; ++c) QCOMPARE(page->panel(SystemPage::Panel::NoiseDiode, c)->isHidden(), c >= 4);
        QVERIFY(page->panel(SystemPage::Panel::NoiseDiode, 3)->text().endsWith(QStringLiteral(" K")));
    }

    void repliesFillTheirFields() {
        startRadiometer();
        diag_->show();
        // The simulator reports elevation 90. The same text is copied into the elevation goto
        // field, MAStepElev.
        com_->Queue_Command(GET_EL_AZ);
        QTRY_VERIFY(find<QLineEdit>("ElevPos")->text().endsWith(kDegree));
        QCOMPARE(find<QLineEdit>("MAStepElev")->text(), find<QLineEdit>("ElevPos")->text());
        QCOMPARE(find<QLineEdit>("ElevPos")->text(), QStringLiteral(" 90.00") + kDegree);

        // The canned calibration reply holds two int32 values: the first, 25, fills SmoothFac, and
        // the second, 45, fills CalibPer.
        answer(READ_CAL_PARS, {READ_CAL_PARS, 25, 0, 0, 0, 45, 0, 0, 0});
        click("butReadParams");
        QTRY_COMPARE(find<QLineEdit>("CalibPer")->text(), QStringLiteral(" 45"));
        QCOMPARE(find<QLineEdit>("SmoothFac")->text(), QStringLiteral(" 25"));

        click("butSetRecov");
        QTRY_COMPARE(find<QLabel>("RecoveryStatus")->text(), QStringLiteral("ACTIVATED"));
        click("butClrRecov");
        QTRY_COMPARE(find<QLabel>("RecoveryStatus")->text(), QStringLiteral("INACTIVE"));

        // FormActivate queries the NDDS status. The reply's values 1 and 0 check the noise-diode
        // box and leave the Dicke box clear, and clicking the Dicke box then sends both states, 1
        // and 1.
        answer(GET_NDDS_STATUS, {GET_NDDS_STATUS, 1, 0, 0, 0, 0, 0, 0, 0});
        diag_->FormActivate();
        QTRY_VERIFY(diag_->noiseDiodeBox()->isChecked());
        QVERIFY(!diag_->dickeSwitchBox()->isChecked());
        diag_->dickeSwitchBox()->click();
        QTRY_COMPARE(sent(SET_NDDS).size(), size_t(1));
        QCOMPARE(intAt(sent(SET_NDDS)[0], 0), 1);
        QCOMPARE(intAt(sent(SET_NDDS)[0], 1), 1);
    }

    // The caption flips during the click itself, while the start and stop requests reach the
    // server later, one of each.
    void randomMoveCaptionToggles() {
        startRadiometer();
        click("butPosiRandMove");
        QCOMPARE(find<QPushButton>("butPosiRandMove")->text(), QStringLiteral("Stop Random Move"));
        click("butPosiRandMove");
        QCOMPARE(find<QPushButton>("butPosiRandMove")->text(), QStringLiteral("Start Random Move"));
        QTRY_COMPARE(sent(POSI_STOP_RAND).size(), size_t(1));
        QCOMPARE(sent(POSI_START_RAND).size(), size_t(1));
    }

    void pagesJoinAndHearTheCloseStepsInOrder() {
        QStringList log;
        QCOMPARE(diag_->pageControl()->tabText(1), QStringLiteral("Channel Voltages"));
        QCOMPARE(diag_->pageControl()->tabText(2), QStringLiteral("Sensor Calibration"));
        // Registering replaces the page of an existing window under the same tab title, as the
        // checks on tab 2 show.
        registerDiagPage(DiagPageKind::ChannelVoltages, [&log](TForm1&, DiagServices&, QWidget* parent) {
            return new RecordingPage(log, QStringLiteral("voltages"), parent);
        });
        registerDiagPage(DiagPageKind::SensorCalibration, [&log](TForm1&, DiagServices&, QWidget* parent) {
            return new RecordingPage(log, QStringLiteral("sensors"), parent);
        });
        QCOMPARE(diag_->pageControl()->tabText(2), QStringLiteral("Sensor Calibration"));
        QVERIFY(dynamic_cast<RecordingPage*>(diag_->page(DiagPageKind::SensorCalibration)));
        diag_->show();
        diag_->setCurrentPage(DiagPageKind::SensorCalibration);
        diag_->setCurrentPage(DiagPageKind::ChannelVoltages);
        diag_->close();
        // On show, each page hears windowShown in tab order. Changing pages sends "left" to the
        // old page before "activated" to the new one. On close, every page gets each step before
        // the next step begins, steps 1 to 5.
        QCOMPARE(log, (QStringList{"voltages shown off", "sensors shown off", "sensors activated", "sensors left",
                                   "voltages activated", "voltages step 1", "sensors step 1", "voltages step 2",
                                   "sensors step 2", "voltages step 3", "sensors step 3", "voltages step 4",
                                   "sensors step 4", "voltages step 5", "sensors step 5"}));
        // Escape closes through reject(): the same steps.
        log.clear();
        diag_->show();
        diag_->reject();
        QCOMPARE(log.filter(QStringLiteral("voltages step")).size(), 5);
        QVERIFY(!diag_->isVisible());
        // Empty factories undo the registration so later tests get the usual pages.
        registerDiagPage(DiagPageKind::ChannelVoltages, {});
        registerDiagPage(DiagPageKind::SensorCalibration, {});
    }

    // prepare(level) sets the title for levels 0 to 3 and clears whatever was left in the entry.
    void passwordDialogByLevel() {
        TPassword dialog;
        const char* captions[] = {"Enter User Password", "Enter Ethernet User Password", "Enter Administrator Password",
                                  "Enter Manufacturer Password"};
        for (int level = 0; level < 4; ++level) {
            dialog.entry()->setText(QStringLiteral("left over"));
            dialog.prepare(level);
            QCOMPARE(dialog.windowTitle(), QString::fromLatin1(captions[level]));
            QVERIFY(dialog.entry()->text().isEmpty());
        }
        QCOMPARE(dialog.entry()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.size(), QSize(283, 114));
        QVERIFY(dialog.findChild<QLabel*>() != nullptr);
        const QStringList lines = [&] {
            QStringList texts;
            for (QLabel* l : dialog.findChildren<QLabel*>()) texts << l->text();
            return texts;
        }();
        QVERIFY(lines.contains(QStringLiteral("This operation is reserved for")));
        QVERIFY(lines.contains(QStringLiteral("authorized personal only!")));
        QVERIFY(lines.contains(QStringLiteral("Please  enter password:")));

        // The checksum hook is replaced for the cases below. check_password reads the entry
        // through typedEntry, which init points at typed_, and each case's result is checked per
        // level.
        TPassword::storedChecksums = [] { return StoredChecksums{0, 329}; };
        const struct {
            int level;
            QString typed;
            bool accepted;
        } cases[] = {{1, "", true}, {2, "ab", true}, {2, "AB", true}, {2, "", false},
                     {3, "ab", false}, {3, "halcyondrifter", true}, {0, "VelvetOrchardSun", true}};
        for (const auto& c : cases) {
            typed_ = c.typed;
            QCOMPARE(TPassword::check_password(c.level), c.accepted);
        }
        // A closed dialog, returning no value, is refused even at level 3.
        TPassword::typedEntry = [](int) { return std::optional<QString>(); }; // closed
        QVERIFY(!TPassword::check_password(3));
        TPassword::storedChecksums = nullptr;
    }

    // installDiagWindow enables the Manual Control action. Triggering it creates a new TDiag under
    // the form, found as the one that is not diag_.
    void manualControlOpensTheWindow() {
        installDiagWindow(*form_);
        QVERIFY(form_->action(ActionId::ManualControl)->isEnabled());
        form_->action(ActionId::ManualControl)->trigger();
        TDiag* opened = nullptr;
        for (TDiag* d : form_->findChildren<TDiag*>())
            if (d != diag_) opened = d;
        QVERIFY(opened && opened->isVisible());
        QCOMPARE(opened->windowTitle(), QStringLiteral("Diagnostics and manual control"));
        opened->close();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> lockDir_;
    std::unique_ptr<sim::test::TempDir> simFiles_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<EthernetCom> com_;
    std::unique_ptr<sim::Radiometer> radiometer_;
    std::unique_ptr<test::FakeRadiometer> server_;
    // Guards answers_, which the server's handler reads and answer() and cleanup() write.
    std::mutex answersMutex_;
    std::map<uint8_t, Bytes> answers_;
    TDiag* diag_ = nullptr;
    QStringList messages_;
    QStringList questions_;
    QList<int> passwordLevels_;
    // What every password prompt returns; init sets it, and tests change it before clicking.
    QString typed_;
};

QTEST_MAIN(DiagWindowTest)
#include "diag_window_test.moc"
