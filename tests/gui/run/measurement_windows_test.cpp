/*
 * Tests the measurement windows: the batch send window, the calibration timing window, the main
 * window's measurement actions driven through MeasurementControlUi, and the measurement panel.
 * Every hook that would reach the radiometer, the file dialog or a message box is a lambda that
 * records into this test's fields. ModalAnswers collects message texts in messages_ and question
 * texts in questions_, and answer_ picks the reply. A test sets linkUp_, positioner_, answer_ or
 * chosen_ first, builds its object through sendWindow() or control(), calls the window's methods,
 * and then checks panel_, queued_, transfers_, lastTransfer_ and the widgets.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <memory>

#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/measdef/control/measurement_control_ui.h"
#include "gui/measdef/control/measurement_panel.h"
#include "gui/measdef/control/tcalibtiming.h"
#include "gui/measdef/control/tsendmdb.h"
#include "link/command_codes.h"
#include "measdef/mbf_codec.h"
#include "measdef/mdf_codec.h"

using namespace kalto;

namespace {

// A failed open records a test failure but only returns from this helper, so the calling test
// keeps running and fails on its own checks.
void writeBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

// Encodes an empty definition and overwrites its first four bytes with the version in host byte
// order. As the tests below show, 700 is listed as ver.7.00 and refused against host ver.8.02,
// while 800 is accepted.
std::vector<uint8_t> mdfBytes(int32_t version) {
    std::vector<uint8_t> bytes = encodeMdf(MeasurementDefinition{});
    std::memcpy(bytes.data(), &version, 4);
    return bytes;
}

// Row texts in list order, so that a whole list can be compared with one QStringList.
QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

} // namespace

class MeasurementWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Fresh temporary directories for each test keep files written by one test, such as GOOD.MDF,
    // out of the next test's directory list.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        lockDir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid() && lockDir_->isValid());
        // MDF_MBF is the directory that sendWindow() hands to the send window as its starting
        // directory.
        QDir().mkpath(dir_->filePath("MDF_MBF"));
        messages_.clear();
        questions_.clear();
        panel_.clear();
        queued_.clear();
        transfers_ = 0;
        // By default the link is up and every question is answered yes; individual tests switch
        // these off before acting.
        linkUp_ = true;
        answer_ = true;
        // Message texts are '|'-separated parts, for example "Not connected to radiometer!| |No
        // Connection", and are recorded unsplit.
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
        ModalAnswers::decide = [this](const QString& t) {
            questions_ << t;
            return answer_;
        };
    }
    // The send window is destroyed first, and the control pointer is cleared before the form it
    // was built on is destroyed. The ModalAnswers hooks are emptied last, so no later code reaches
    // this test's lambdas.
    void cleanup() {
        send_.reset();
        control_ = nullptr;
        form_.reset();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
    }

    // --- send window ---

    void directoryListShowsMdfsSeparatorAndBatches() {
        // Only the MDF's first four bytes matter for its listing; the batch file's content is not
        // read to list it.
        writeBytes(mdfPath("A.MDF"), mdfBytes(800));
        writeBytes(mdfPath("RUN.MBF"), {1, 2, 3, 4});
        TSendMDB& w = sendWindow();
        w.FormShow();
        // MDFs come first, then a separator row of one space and 112 dashes, then batch files.
        QCOMPARE(items(w.directoryList()),
                 QStringList({"A.MDF", " " + QString(112, '-'), "RUN.MBF"}));
        // Nothing is held yet, so sending stays off; the frequency list comes straight from the
        // frequencies hook.
        QVERIFY(!w.sendButton()->isEnabled());
        QCOMPARE(items(w.frequencyList()), QStringList({"22.24 GHz", "31.40 GHz"}));
    }

    // With no files written the separator is row 0, and using it loads nothing, shows no message
    // and writes nothing to the panel.
    void droppingTheSeparatorDoesNothing() {
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.useEntry(w.directoryList()->item(0)->text());
        QVERIFY(!w.held().loaded);
        QVERIFY(messages_.isEmpty());
        QVERIFY(panel_.isEmpty());
    }

    // An incompatible MDF is still taken as a one-entry batch: it shows in the content list and
    // fills the batch field, and it enables Send. Sending then aborts with a panel message before
    // the transfer hook is ever called.
    void oldMdfIsListedButRefused() {
        writeBytes(mdfPath("OLD.MDF"), mdfBytes(700));
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.useEntry("OLD.MDF");
        QCOMPARE(items(w.checkList()), QStringList({"<<== MDF (ver.7.00) not compatible with host (ver.8.02)!"}));
        QCOMPARE(items(w.contentList()), QStringList({"OLD.MDF"}));
        QCOMPARE(messages_, QStringList({"Not a valid MDF!| |No MDF"}));
        QCOMPARE(w.batchFileField()->text(), QString("OLD.MDF"));
        QVERIFY(w.sendButton()->isEnabled());
        w.sendButton()->click();
        QCOMPARE(panel_, QStringList({"No valid MDF in batch file! Process aborted."}));
        QCOMPARE(transfers_, 0);
    }

    // Using a valid MDF queues the transfer at once with a single valid entry and a repetition of
    // 1.
    void validMdfIsSentAtOnceAndTheWindowClosesWithTheReply() {
        writeBytes(mdfPath("GOOD.MDF"), mdfBytes(800));
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.show();
        w.useEntry("GOOD.MDF");
        QCOMPARE(transfers_, 1);
        QCOMPARE(lastTransfer_.batch.validCount, 1);
        // Queued is not transferred: the window waits for the radiometer's answer.
        QCOMPARE(panel_, QStringList({"Transferring measurement batch to radiometer ..."}));
        QVERIFY(w.isVisible());
        QVERIFY(w.awaitingReply());
        QVERIFY(!w.sendButton()->isEnabled());
        QCOMPARE(w.repetitionField()->text(), QString("1"));
        // Only the reply closes the window and drops the held batch.
        w.transferAccepted();
        QCOMPARE(panel_.last(), QString("Measurement batch successfully transferred to radiometer!"));
        QVERIFY(!w.isVisible());
        QVERIFY(!w.held().loaded);
        QVERIFY(!w.sendButton()->isEnabled());
    }

    // The failure text has three '|' parts. The panel shows the first two joined by a space, the
    // check list adds the same text after "<<== ", and the third part ("Transfer") appears in
    // neither.
    void transferWithoutReplyIsSaidAsSuchAndCanBeSentAgain() {
        writeBytes(mdfPath("GOOD.MDF"), mdfBytes(800));
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.show();
        w.useEntry("GOOD.MDF");
        w.transferFailed("Measurement batch NOT transferred to radiometer!|The radiometer did not answer.|Transfer");
        QVERIFY(w.isVisible());
        QCOMPARE(panel_.last(),
                 QString("Measurement batch NOT transferred to radiometer! The radiometer did not answer."));
        QCOMPARE(w.checkList()->item(w.checkList()->count() - 1)->text(),
                 QString("<<== Measurement batch NOT transferred to radiometer! The radiometer did not answer."));
        // The batch is still held after a failure, so Send is enabled again and a second click
        // makes transfers_ 2.
        QVERIFY(w.sendButton()->isEnabled());
        w.sendButton()->click();
        QCOMPARE(transfers_, 2);
    }

    // The transfer hook answers NotConnected before it counts anything, so transfers_ stays 0. The
    // window then shows the message, writes nothing to the panel and does not wait for a reply.
    void sendingWhileDisconnectedQueuesNothing() {
        linkUp_ = false;
        writeBytes(mdfPath("GOOD.MDF"), mdfBytes(800));
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.show();
        w.useEntry("GOOD.MDF");
        QCOMPARE(transfers_, 0);
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection"}));
        QVERIFY(panel_.isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(!w.awaitingReply());
    }

    // runDrag calls the lambda while the drag is still in progress. The drop is only noted then
    // and is sent once runDrag has returned.
    void aDropIsUsedOnlyWhenTheDragHasEnded() {
        writeBytes(mdfPath("GOOD.MDF"), mdfBytes(800));
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.show();
        // The drop arrives while the drag still runs in the directory list: sending (and
        // closing the window) then would pull the window from under the drag.
        w.directoryList()->runDrag([&] {
            w.entryDropped("GOOD.MDF");
            QCOMPARE(transfers_, 0);
            QVERIFY(w.isVisible());
        });
        QCOMPARE(transfers_, 1);
        QCOMPARE(lastTransfer_.fileName, std::string("GOOD.MDF"));
    }

    void batchThatIsNoBatchKeepsTheWindowAsItWas() {
        // Eight bytes that do not decode as a batch are rejected, and the send button and check
        // list are left as they were.
        writeBytes(mdfPath("FAKE.MBF"), {9, 9, 9, 9, 0, 0, 0, 0});
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.useEntry("FAKE.MBF");
        QCOMPARE(panel_,
                 QStringList({"The specified file is not a Measurement Batch File (MBF)! Process aborted."}));
        QVERIFY(!w.sendButton()->isEnabled());
        QCOMPARE(w.checkList()->count(), 0);
    }

    // The chooseFile hook returns chosen_, a batch in another directory. Loading it moves the
    // window's directory there (with a trailing '/') through the setMdfDirectory hook.
    void loadBatchFileMovesTheDirectory() {
        QDir().mkpath(dir_->filePath("OTHER"));
        const QString mdf = dir_->filePath("OTHER/NEW.MDF");
        writeBytes(mdf, mdfBytes(800));
        writeBytes(dir_->filePath("OTHER/OLD.MDF"), mdfBytes(700));
        // One entry has version 700 and one has 800, with repetition 3. The transfer therefore
        // carries validCount 1 and repetition 3, and the check list gets one line per entry in
        // file order.
        std::vector<MbfEntry> entries{{dir_->filePath("OTHER/OLD.MDF").toStdString(), "C:\\X\\OLD.MDF"},
                                      {mdf.toStdString(), "C:\\X\\NEW.MDF"}};
        writeBytes(dir_->filePath("OTHER/RUN.MBF"), encodeMbf(entries, 3));
        chosen_ = dir_->filePath("OTHER/RUN.MBF");
        TSendMDB& w = sendWindow();
        w.FormShow();
        w.LoadBatchClick();
        QCOMPARE(QString::fromStdString(mdfDirectory_), dir_->filePath("OTHER") + "/");
        QVERIFY(items(w.directoryList()).contains("RUN.MBF"));
        QCOMPARE(transfers_, 1);
        QCOMPARE(lastTransfer_.batch.validCount, 1);
        QCOMPARE(lastTransfer_.repetition(), 3);
        QCOMPARE(items(w.checkList()),
                 QStringList({"<<== MDF (ver.7.00) not compatible with host (ver.8.02)!", "<<== Status: OK"}));
    }

    // Neither FormShow nor any entry ran, so nothing is held.
    void noBatchLoadedRefusesToSend() {
        TSendMDB& w = sendWindow();
        w.SendBatchClick();
        QCOMPARE(panel_, QStringList({"No batch file loaded! Process aborted."}));
    }

    // --- calibration timing ---

    void timingShowsDashesForNoCalibration() {
        // The aggregate holds the hooks in this order: link-up test, command queue, message (left
        // empty here).
        TCalibTiming w({[] { return true; }, [this](uint8_t c) { queued_ << c; }, {}});
        // A view built from zeros shows dashes for both times. 86400 seconds shows as 00:00:00,
        // 02.01.2001, one day after midnight of 01.01.2001.
        w.showTiming(calibrationTimingView(0, 0, 0));
        QCOMPARE(w.lastLabel()->text(), QString("--:--:--, --.--.----"));
        QCOMPARE(w.nextLabel()->text(), QString("--:--:--, --.--.----"));
        w.showTiming(calibrationTimingView(86400, 0, 1));
        QCOMPARE(w.lastLabel()->text(), QString("00:00:00, 02.01.2001"));
        QVERIFY(!w.executeButton()->isEnabled());
        // With the link up, showing the form queues exactly one GET_SKD_TIMING.
        w.FormShow();
        QCOMPARE(queued_, QList<uint8_t>({GET_SKD_TIMING}));
    }

    // With the link down, FormShow queues nothing and Execute only shows the message. The window
    // hides whether or not START_SKD was queued.
    void executeNeedsTheLinkAndClosesEitherWay() {
        bool up = false;
        TCalibTiming w({[&up] { return up; }, [this](uint8_t c) { queued_ << c; },
                        [this](const QString& t) { messages_ << t; }});
        w.show();
        w.FormShow();
        QVERIFY(queued_.isEmpty());
        w.ExecuteClick();
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection"}));
        QVERIFY(!w.isVisible());
        up = true;
        w.show();
        w.ExecuteClick();
        QCOMPARE(queued_, QList<uint8_t>({START_SKD}));
        QVERIFY(!w.isVisible());
    }

    // --- main window actions and mode display ---

    void haltAsksQueuesAndBlinks() {
        // The steps are: link down gives a message and no question; link up with a "no" answer
        // asks but queues nothing; a "yes" in mode 1 queues HALT_MEAS. The second question is
        // recorded but not checked again.
        MeasurementControlUi& c = control();
        linkUp_ = false;
        c.StopMeasurementExecute();
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection"}));
        QVERIFY(questions_.isEmpty());
        linkUp_ = true;
        answer_ = false;
        c.StopMeasurementExecute();
        QCOMPARE(questions_, QStringList({"Do you really want to interrupt the|running measurement?|Halt Measurement"}));
        QVERIFY(queued_.isEmpty());
        answer_ = true;
        form_->operatingMode().set(1);
        c.StopMeasurementExecute();
        QCOMPARE(queued_, QList<uint8_t>({HALT_MEAS}));
        // Halting swaps Stop for Continue, enables manual control and starts the blink timer.
        // Continuing stops the timer and re-enables Stop, while SendCFG stays off.
        QVERIFY(!form_->action(ActionId::StopMeasurement)->isEnabled());
        QVERIFY(form_->action(ActionId::ContinueMeasurement)->isEnabled());
        QVERIFY(form_->action(ActionId::ManualControl)->isEnabled());
        QVERIFY(form_->timer(MainTimer::Blink)->isActive());

        c.ContinueMeasurementExecute();
        QCOMPARE(queued_, QList<uint8_t>({HALT_MEAS, CONTINUE_MEAS}));
        QVERIFY(!form_->timer(MainTimer::Blink)->isActive());
        QVERIFY(!form_->action(ActionId::SendCFG)->isEnabled());
        QVERIFY(form_->action(ActionId::StopMeasurement)->isEnabled());
    }

    void terminateQueuesStartMeasAfterTheQuestion() {
        MeasurementControlUi& c = control();
        linkUp_ = true;
        // Terminating asks its question first and then queues START_MEAS, not HALT_MEAS.
        c.EndMeasurementExecute();
        QCOMPARE(questions_, QStringList({"Do you really want to terminate the|running measurement?|Halt Measurement"}));
        QCOMPARE(queued_, QList<uint8_t>({START_MEAS}));
    }

    void emergencyStopNeedsAPositioner() {
        MeasurementControlUi& c = control();
        linkUp_ = true;
        // The positioner check blocks the emergency stop even with the link up.
        positioner_ = false;
        c.StopPositionerExecute();
        QCOMPARE(messages_, QStringList({"No positioner detected!| |No Positioner"}));
        positioner_ = true;
        c.StopPositionerExecute();
        QCOMPARE(queued_, QList<uint8_t>({POSI_EMERG_STOP}));
    }

    void modesDriveButtonsAndTheEndOfTheMeasurement() {
        MeasurementControlUi& c = control();
        TForm1& f = *form_;
        // Mode 1 shows RUNNING and triggers exactly one retrieval load through the loadRetrievals
        // hook.
        f.operatingMode().set(1);
        c.showMode();
        QCOMPARE(f.statusField(StatusField::Mode), QString("Mode: MEASUREMENT RUNNING"));
        QVERIFY(f.action(ActionId::StopMeasurement)->isEnabled());
        QVERIFY(f.action(ActionId::EndMeasurement)->isEnabled());
        QVERIFY(!f.action(ActionId::ContinueMeasurement)->isEnabled());
        QVERIFY(f.action(ActionId::AddSkyTipCal)->isVisible());
        QVERIFY(!f.action(ActionId::AbsolutCal)->isEnabled());
        QCOMPARE(retrievalLoads_, 1);

        // Mode 5 is shown as RUNNING too, and 15 as WAITING FOR TRIGGER.
        f.operatingMode().set(5);
        c.showMode();
        QCOMPARE(f.statusField(StatusField::Mode), QString("Mode: MEASUREMENT RUNNING"));
        QVERIFY(f.action(ActionId::StopMeasurement)->isEnabled());

        f.operatingMode().set(3);
        c.showMode();
        QCOMPARE(f.statusField(StatusField::Mode), QString("Mode: MEASUREMENT HALTED"));
        QVERIFY(!f.action(ActionId::AddSkyTipCal)->isVisible());
        // Going from halted (3) to standby (0) reports no end of measurement.
        f.operatingMode().set(0);
        c.showMode();
        QVERIFY(messages_.isEmpty()); // halted to standby is no end of a measurement

        f.operatingMode().set(15);
        c.showMode();
        QCOMPARE(f.statusField(StatusField::Mode), QString("Mode: WAITING FOR TRIGGER"));
        // Going from 15 to 0 reports the end. showMode runs twice and the message appears once, so
        // an unchanged mode reports nothing again.
        f.operatingMode().set(0);
        c.showMode();
        c.showMode();
        QCOMPARE(messages_, QStringList({"Measurement finished!| | "}));
        QVERIFY(f.action(ActionId::SendCFG)->isEnabled());
        QVERIFY(f.action(ActionId::AbsolutCal)->isEnabled());
    }

    // An accepted transfer switches to mode 1 itself and locks SendCFG and Connect. A later fall
    // to 0 is then reported as the end of the measurement.
    void acceptedTransferRunsTheMeasurement() {
        MeasurementControlUi& c = control();
        c.transferAccepted();
        QCOMPARE(int(form_->operatingMode().get()), 1);
        QVERIFY(form_->action(ActionId::StopMeasurement)->isEnabled());
        QVERIFY(!form_->action(ActionId::SendCFG)->isEnabled());
        QVERIFY(!form_->action(ActionId::Connect)->isEnabled());
        QCOMPARE(form_->statusField(StatusField::Mode), QString("Mode: MEASUREMENT RUNNING"));
        form_->operatingMode().set(0);
        c.showMode();
        QCOMPARE(messages_, QStringList({"Measurement finished!| | "}));
    }

    // --- measurement group ---

    void panelShowsTheMeasurementInformation() {
        // Traced: startTime 86400 gives 02.01.2001, and with no stop time the stop label reads
        // UNKNOWN. Repetition 1 of 2 is shown as "2 / 2", and currentMdf 0 names the first of the
        // two MDFs.
        MeasurementPanel p;
        MeasurementInformation info;
        info.startTime = 86400;
        info.duration = 7200;
        info.repetition = 1;
        info.repetitions = 2;
        info.mdfNames = {"A.MDF", "B.MDF"};
        info.currentMdf = 0;
        info.baseName = "MEAS";
        p.showInfo(measurementInfoTexts(info));
        QCOMPARE(p.durationLabel()->text(), QString("7200 sec"));
        QCOMPARE(p.startLabel()->text(), QString("00:00:00, 02.01.2001"));
        QCOMPARE(p.stopLabel()->text(), QString("UNKNOWN"));
        QCOMPARE(p.repetitionLabel()->text(), QString("2 / 2"));
        QCOMPARE(p.currentMdfLabel()->text(), QString("A.MDF"));
        QCOMPARE(items(p.mdfList()), QStringList({"A.MDF", "B.MDF"}));
        QCOMPARE(p.triggerLabel()->text(), QString("------"));
    }

private:
    QString mdfPath(const char* name) const { return dir_->filePath(QString("MDF_MBF/") + name); }

    // mdfDirectory_ is reset on every call, so a directory change made by LoadBatchClick shows up
    // only through the setter hook.
    TSendMDB& sendWindow() {
        mdfDirectory_ = dir_->filePath("MDF_MBF").toStdString();
        TSendMDB::Hooks h;
        h.mdfDirectory = [this] { return mdfDirectory_; };
        h.setMdfDirectory = [this](const std::string& d) { mdfDirectory_ = d; };
        h.panelMessage = [this](const QString& t) { panel_ << t; };
        // Each queued transfer is counted, and a copy of the held batch is kept for later checks
        // of validCount, repetition and file name.
        h.transfer = [this](const HeldBatch& held) {
            if (!linkUp_) return MeasurementSession::TransferRequest::NotConnected;
            ++transfers_;
            lastTransfer_ = held;
            return MeasurementSession::TransferRequest::Queued;
        };
        h.frequencies = [] { return QStringList({"22.24 GHz", "31.40 GHz"}); };
        h.chooseFile = [this](QWidget*, const QString&) { return chosen_; };
        send_ = std::make_unique<TSendMDB>(files_, h);
        return *send_;
    }

    // Each call builds a new main window in the test's directories, so the modes and action states
    // start fresh.
    MeasurementControlUi& control() {
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir_->path().toStdString();
        form_ = std::make_unique<TForm1>(o);
        MeasurementControlUi::Hooks h;
        h.linkUp = [this] { return linkUp_; };
        h.positionerPresent = [this] { return positioner_; };
        h.queue = [this](uint8_t code) { queued_ << code; };
        h.loadRetrievals = [this] { ++retrievalLoads_; };
        retrievalLoads_ = 0;
        control_ = new MeasurementControlUi(*form_, h);
        return *control_;
    }

    // Held through pointers so that init can replace them with new temporary directories before
    // every test.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QTemporaryDir> lockDir_;
    Files files_;
    std::unique_ptr<TSendMDB> send_;
    std::unique_ptr<TForm1> form_;
    MeasurementControlUi* control_ = nullptr;
    std::string mdfDirectory_;
    QString chosen_;
    // Modal message texts, question texts and panel lines, in the order they arrived.
    QStringList messages_, questions_, panel_;
    // Command codes queued by the timing window and the control hooks, in order.
    QList<uint8_t> queued_;
    int transfers_ = 0;
    HeldBatch lastTransfer_;
    bool answer_ = true;
    // init sets this to true before each test; tests switch it off to simulate a lost link.
    bool linkUp_ = false;
    bool positioner_ = true;
    int retrievalLoads_ = 0;
};

QTEST_MAIN(MeasurementWindowsTest)
#include "measurement_windows_test.moc"
