/*
 * Checks the calibration and history windows with no link: every hook writes into or reads from a
 * fixture field, so each test calls the window's handlers directly and hands replies in through
 * takeStatus, takeResults, takeHistoryList and the other take methods. The fixture then compares
 * the queued command codes, messages, questions and requests it recorded. History files are built
 * in a temporary directory with writeCalibrationRecord and picked through a replaced file chooser.
 * One test builds the main form and opens the windows through its actions, catching message boxes
 * through ModalAnswers.
 */
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/operating_mode.h"
#include "calibration/cal_history_file.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/tform1.h"
#include "gui/calibration/install_absolute_calibration.h"
#include "gui/calibration/tabscal.h"
#include "gui/calibration/tabscalhis.h"
#include "gui/calibration/tcalres.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

using namespace kalto;

namespace {

// Row texts in list order; an empty list gives an empty QStringList.
QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// Two receivers, at 1.4 and 23.8 GHz, plus a positioner; receiver 2 is the 23.8 GHz module whose
// "23.80 GHz" and "23.800 GHz" texts the tests compare.
ChannelModel twoReceivers() {
    ChannelModel m;
    m.receivers = 2;
    m.frequencies[0] = 1.4f;
    m.frequencies[1] = 23.8f;
    m.positionerPresent = 1;
    return m;
}

// The H voltage of 1.5 appears as "1.500 V" in the ambient panel; the seconds and the V voltage
// stay fixed so that only the phase varies between calls.
AbsoluteCalibrationStatusReply status(int32_t phase) {
    AbsoluteCalibrationStatusReply s;
    s.secondsOnLoad = 4;
    s.phase = phase;
    s.voltageH = 1.5f;
    s.voltageV = 1.25f;
    return s;
}

// Index 0 fills the panels in column 0 and index 1 those in column 1; for example, a leakage of
// 0.03 in column 1 is shown as " 3.000%".
AbsoluteCalibrationResultReply results() {
    AbsoluteCalibrationResultReply r;
    r.systemTemperature = {400.0f, 410.0f};
    r.gain = {0.005f, 0.006f};
    r.leakage = {0.02f, 0.03f};
    return r;
}

// A gain of 0.001234 is shown as " 1.234 mV/K"; the default leakage of 0.5 is shown as " 0.50 /
// -3.01 dB", while 0.01 is shown as " 1.00 %".
CalibrationRecord record(int32_t type, int32_t time, float leakage = 0.5f) {
    CalibrationRecord r;
    r.type = type;
    r.time = time;
    r.gain = {0.001234f, 0.00124f};
    r.leakage = {leakage, leakage};
    return r;
}

} // namespace

class AbsCalWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Every hook-backed field is reset, so each slot starts linked, in standby, with yes as the
    // answer and the two-receiver model.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        files_ = std::make_unique<Files>(dir_->path().toStdString() + "/");
        messages_.clear();
        questions_.clear();
        queued_.clear();
        linkUp_ = true;
        answer_ = true;
        mode_ = kModeStandby;
        model_ = twoReceivers();
        elevation_ = -90.0f;
        azimuth_ = 180.0f;
    }
    // The windows go before files_ because the history window holds a reference to it.
    void cleanup() {
        absCal_.reset();
        history_.reset();
        files_.reset();
    }

    // --- absolute calibration ---

    void onlyTheModelsReceiversAreShownWithTheirFrequencies() {
        TAbsCal& w = absCal();
        w.FormShow();
        // Only as many receiver buttons and group boxes are shown as the model has receivers; the
        // third stays hidden.
        QVERIFY(!w.findChild<QRadioButton*>("SelR1")->isHidden());
        QCOMPARE(w.findChild<QRadioButton*>("SelR2")->text(), QString("23.80 GHz"));
        QVERIFY(w.findChild<QRadioButton*>("SelR3")->isHidden());
        QVERIFY(w.findChild<QWidget*>("GBRec3")->isHidden());
        // Column 1 of the panels is the V channel, the label named R2VLK.
        QCOMPARE(w.findChild<QLabel*>("R2VLK"), w.panel(2, 1, AbsCalQuantity::LK));
    }

    void fieldsAreNormalisedWhenLeft() {
        TAbsCal& w = absCal();
        w.FormShow();
        QCOMPARE(w.findChild<QLineEdit*>("AbsCalElev")->text(), QString(" -90.0 DEG"));
        auto* pressure = w.findChild<QLineEdit*>("PressureValue");
        // The field starts with the default pressure in mbar.
        QCOMPARE(pressure->text(), QString("  950 mbar"));
        // Text that cannot be read becomes the lower bound of 200 hPa, and the unit switches to
        // hPa on the first edit.
        pressure->setText("mbar");
        w.PressureValueExit();
        QCOMPARE(pressure->text(), QString(" 200.0 hPa"));
        // 5000 is above the range and is clamped to the upper bound of 1200 hPa.
        pressure->setText("5000");
        w.PressureValueExit();
        QCOMPARE(pressure->text(), QString("1200.0 hPa"));
        auto* elevation = w.findChild<QLineEdit*>("AbsCalElev");
        // 95 is out of range, so the old text comes back and the elevation field stays at -90.
        elevation->setText("95");
        w.AbsCalElevExit();
        QCOMPARE(elevation->text(), QString(" -90.0 DEG"));
        QCOMPARE(elevation_, -90.0f);
        auto* azimuth = w.findChild<QLineEdit*>("AbsCalAzi");
        // 360 is refused and leaves the azimuth at 180, while 359.9 is accepted, so the range
        // stops just short of a full turn.
        azimuth->setText("360");
        w.AbsCalAziExit();
        QCOMPARE(azimuth_, 180.0f);
        azimuth->setText("359.9");
        w.AbsCalAziExit();
        QCOMPARE(azimuth->text(), QString(" 359.9 DEG"));
        QCOMPARE(azimuth_, 359.9f);
    }

    void theIntegrationTimeIsSelectedAgainOnTheNextShow() {
        TAbsCal& w = absCal();
        w.FormShow();
        // Row 5 of the list stands for 60 seconds.
        w.MAACIntTimeLBClick(5);
        QCOMPARE(w.run().integrationSeconds(), 60);
        w.hide();
        // After hiding, FormShow selects the stored row again and relabels it.
        w.FormShow();
        auto* list = w.findChild<QListWidget*>("MAACIntTimeLB");
        QCOMPARE(list->currentRow(), 5);
        QCOMPARE(w.findChild<QLabel*>("MAACIntTime")->text(), QString("60 Seconds"));
    }

    void withoutALinkNothingIsQueued() {
        // With no link, each of the four handlers gives the same message once and queues nothing,
        // and Start does not change the mode.
        linkUp_ = false;
        TAbsCal& w = absCal();
        w.FormShow();
        w.MAACStartButClick();
        w.MAACContBut2Click();
        w.MAACCancelButClick();
        w.butAbsCalGotoClick();
        QVERIFY(queued_.isEmpty());
        QCOMPARE(messages_, QStringList(4, "Not connected to radiometer!| |No Connection"));
        QCOMPARE(mode_, uint8_t(kModeStandby));
    }

    void goMovesThePositionerOnlyWhenThereIsOne() {
        TAbsCal& w = absCal();
        w.FormShow();
        // With a positioner, Go queues exactly one move command.
        w.butAbsCalGotoClick();
        QCOMPARE(queued_, QList<uint8_t>({POSI_GOTO_ELAZ}));
        model_.positionerPresent = 0;
        // Without a positioner, the next Go gives the "no positioner" message instead.
        w.butAbsCalGotoClick();
        QCOMPARE(messages_, QStringList({"No positioner detected!| |No Positioner"}));
    }

    void aRunHoldsTheModeAndTheWindowUntilAnswered() {
        TAbsCal& w = absCal();
        w.FormShow();
        w.show();
        w.SelRClick(2);
        // With manual pressure chosen, the request carries the default 950 hPa from the field.
        w.findChild<QRadioButton*>("ManualPress")->setChecked(true);
        w.MAACStartButClick();
        // Start queues only the nitrogen request; status polling is left to the caller.
        QCOMPARE(queued_, QList<uint8_t>({SEND_ABSCAL_INFO}));
        QCOMPARE(request_.receiver, 2);
        QCOMPARE(request_.manualPressure, uint8_t(1));
        QCOMPARE(request_.pressureHpa, 950.0f);
        QCOMPARE(mode_, uint8_t(kModeAbsoluteCalibration));
        // While a run is going, Start and Quit are both disabled.
        QVERIFY(!w.findChild<QPushButton*>("MAACStartBut")->isEnabled());
        QVERIFY(!w.findChild<QPushButton*>("butQuit")->isEnabled());

        w.takeStatus(status(1));
        QCOMPARE(w.panel(2, 0, AbsCalQuantity::Amb)->text(), QString("1.500 V"));
        // Phase 6: the status waits for the results, which fill the panels.
        w.takeStatus(status(6));
        // A phase-6 status alone leaves Tsys empty; the panels are filled only from the results.
        QCOMPARE(w.panel(2, 0, AbsCalQuantity::Tsys)->text(), QString(""));
        w.takeResults(results());
        QCOMPARE(w.panel(2, 0, AbsCalQuantity::Tsys)->text(), QString("400.0 K"));
        // A leakage of 0.03 times 100 gives " 3.000%".
        QCOMPARE(w.panel(2, 1, AbsCalQuantity::LK)->text(), QString(" 3.000%"));
        QVERIFY(w.findChild<QPushButton*>("MAACContBut2")->isEnabled());

        // Closing is refused while Continue or Cancel is awaited; the window stays open and the
        // mode stays on calibration.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(messages_, QStringList({"Please answer with 'Continue' or 'Cancel' first!| |Terminate Calibration"}));
        QCOMPARE(mode_, uint8_t(kModeAbsoluteCalibration));

        w.MAACContBut2Click();
        QCOMPARE(queued_.back(), uint8_t(ABSCAL_CONT));
        // Phase 9 adds the calibrated receiver's frequency to the list, and only then is closing
        // allowed.
        w.takeStatus(status(9));
        QCOMPARE(items(w.findChild<QListWidget*>("MAACFrqLB")), QStringList({" 23.800 GHz"}));
        QVERIFY(w.close());
        QCOMPARE(mode_, uint8_t(kModeStandby));
    }

    void cancelClearsTheRunsTexts() {
        TAbsCal& w = absCal();
        w.FormShow();
        w.MAACStartButClick();
        // A nitrogen temperature is shown first, so the test can see that Cancel clears it.
        w.takeNitrogen({77.1f});
        w.takeStatus(status(1));
        w.MAACCancelButClick();
        // Cancel queues the cancel command, empties the run's texts and enables Start again.
        QCOMPARE(queued_.back(), uint8_t(ABSCAL_CANCEL));
        QCOMPARE(w.findChild<QLabel*>("MAACLNTemp")->text(), QString(""));
        QCOMPARE(w.findChild<QLabel*>("MAACMess")->text(), QString("Calibration cancelled!"));
        QVERIFY(w.findChild<QPushButton*>("MAACStartBut")->isEnabled());
        QVERIFY(!w.findChild<QPushButton*>("MAACCancelBut")->isEnabled());
    }

    void theActionsOpenTheWindowsThatRefuseWithoutALink() {
        // A separate lock directory keeps this form's lock out of the working directory.
        QTemporaryDir lockDir;
        TForm1::Options o;
        o.workingDirectory = dir_->path().toStdString();
        o.lockDirectory = lockDir.path().toStdString();
        TForm1 form(o);
        // The static message hook catches message boxes from the windows; it is cleared below so
        // later tests are not affected.
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
        installAbsoluteCalibration(form);
        // The action is enabled even without a link; the refusal comes from the window it opens.
        QVERIFY(form.action(ActionId::AbsolutCal)->isEnabled());
        form.action(ActionId::AbsolutCal)->trigger();
        auto* calibration = form.findChild<TAbsCal*>();
        QVERIFY(calibration && calibration->isVisible());
        // Angles of an angle request, over the LAN or held ones over the serial link.
        ethernetCom().notifyListeners(GET_EL_AZ, ElevationAzimuthReply{45.5f, 123.25f});
        // The angles of the reply are shown with two decimals and degree signs.
        QCOMPARE(calibration->findChild<QLabel*>(QStringLiteral("MAACElAng"))->text(),
                 QString::fromUtf8(" 45.50\u00b0 / 123.25\u00b0"));
        // The form's link is not connected, so Start gives the first "Not connected" message and
        // Download gives the second.
        calibration->MAACStartButClick();
        form.action(ActionId::AbsCalHistory)->trigger();
        auto* history = form.findChild<TAbsCalHis*>();
        QVERIFY(history && history->isVisible());
        history->DownloadHisClick();
        ModalAnswers::message = nullptr;
        QCOMPARE(messages_, QStringList(2, "Not connected to radiometer!| |No Connection"));
        // The refused Start leaves the main form in standby.
        QCOMPARE(form.operatingMode().get(), uint8_t(kModeStandby));
    }

    // --- history ---

    void aHistoryFileIsListedAndItsEntriesShown() {
        // Records of types 1, 2 and 0 are followed by 20 zero bytes, so trailing padding must not
        // add entries.
        const QString path = writeHistory("23_800.HIS", {record(1, 100), record(2, 200), record(0, 300)}, 20);
        TAbsCalHis& w = history();
        w.FormShow();
        chosen_ = path;
        w.LoadHistoryButClick();
        QCOMPARE(w.calibrationList()->count(), 3);
        QCOMPARE(w.identification()->text(), QString("23_800.HIS (File)"));
        // Row 1 holds the type-2 record, which is listed as Skydip.
        QVERIFY(w.calibrationList()->item(1)->text().startsWith("Cal.Type: Skydip  ,  Time: "));
        // With the link down, clicking an entry shows it from the loaded file and queues nothing.
        linkUp_ = false;
        w.CalibListLBClick(1);
        QVERIFY(w.results()->isVisible());
        QCOMPARE(items(w.results()->list(CalResultList::Frequency)), QStringList({" 23.800 (h) GHz", " 23.800 (v) GHz"}));
        // Gains are scaled by 1000 for display.
        QCOMPARE(items(w.results()->list(CalResultList::Gain)), QStringList({" 1.234 mV/K", " 1.240 mV/K"}));
        QCOMPARE(items(w.results()->list(CalResultList::Type)), QStringList({" Skydip", " Skydip"}));
        QVERIFY(queued_.isEmpty());
    }

    void aWrongMagicIsRefusedAndTheListStays() {
        TAbsCalHis& w = history();
        // A good file is loaded first, so the refusal can be seen to keep its list.
        chosen_ = writeHistory("23_800.HIS", {record(1, 100)}, 0);
        w.LoadHistoryButClick();
        QFile bad(dir_->filePath("BAD.HIS"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // 64 'x' bytes do not carry the leading bytes of a history file.
        bad.write(QByteArray(64, 'x'));
        bad.close();
        chosen_ = bad.fileName();
        w.LoadHistoryButClick();
        QCOMPARE(messages_, QStringList({"This file is not an absolute calibration history file!| |File Identity"}));
        // After the refusal, the list and the identification are still those of the earlier file.
        QCOMPARE(w.calibrationList()->count(), 1);
        QCOMPARE(w.identification()->text(), QString("23_800.HIS (File)"));
    }

    void deleteAndUseDoNothingOnAFileList() {
        TAbsCalHis& w = history();
        chosen_ = writeHistory("1_400.HIS", {record(1, 100)}, 0);
        w.LoadHistoryButClick();
        w.calibrationList()->setCurrentRow(0);
        // On a list loaded from a file, Delete and Use as Current ask nothing, say nothing and
        // queue nothing.
        w.DelEntryButClick();
        w.EntryAsCurrentButClick();
        QVERIFY(queued_.isEmpty());
        QVERIFY(questions_.isEmpty());
        QVERIFY(messages_.isEmpty());
        w.CalibListLBClick(0);
        // The entries are still shown; 0.5 appears as a ratio with its value in dB.
        QCOMPARE(items(w.results()->list(CalResultList::Leakage)), QStringList({" 0.50 / -3.01 dB", " 0.50 / -3.01 dB"}));
    }

    void aDownloadedListAsksTheRadiometer() {
        TAbsCalHis& w = history();
        w.FormShow();
        // Choosing a receiver for the first time downloads nothing; only the Download button asks.
        w.FRBClick(2);
        QVERIFY2(queued_.isEmpty(), "the choice alone downloads nothing");
        w.DownloadHisClick();
        // The receiver number reaches the link through setHistoryRequest before the command is
        // queued.
        QCOMPARE(queued_, QList<uint8_t>({GET_REC_HIST_DAT}));
        QCOMPARE(historyReceiver_, 2);
        ReceiverHistoryReply reply;
        reply.entries = {{1, 10}, {2, 20}};
        w.takeHistoryList(reply);
        // The identification comes from the model's frequency for receiver 2.
        QCOMPARE(w.identification()->text(), QString(" 23.80 GHz Module (Radiometer Download)"));
        QCOMPARE(w.calibrationList()->count(), 2);

        // A click on a downloaded entry asks for that entry by its row index.
        w.CalibListLBClick(1);
        QCOMPARE(queued_.back(), uint8_t(GET_CAL_HIST));
        QCOMPARE(historyEntry_, 1);
        w.takeHistoryEntry({record(1, 10, 0.01f)});
        // A leakage of 0.01 is shown as a percentage, where 0.5 elsewhere is shown as a ratio with
        // dB.
        QCOMPARE(items(w.results()->list(CalResultList::Leakage)), QStringList({" 1.00 %", " 1.00 %"}));

        w.calibrationList()->setCurrentRow(1);
        // Delete asks first; a yes queues DEL_CAL and reports success.
        w.DelEntryButClick();
        QCOMPARE(questions_, QStringList({"Are you sure to delete the marked|calibration from the history file?|Attention"}));
        QCOMPARE(queued_.back(), uint8_t(DEL_CAL));
        QCOMPARE(messages_.back(), QString("The marked calibration has been successfully deleted!| |Calibration"));
        answer_ = false;
        w.EntryAsCurrentButClick();
        // With the answer now no, Use as Current queues nothing after the question.
        QCOMPARE(queued_.back(), uint8_t(DEL_CAL)); // a "no" queues nothing

        // Once a list has been downloaded, choosing another receiver downloads again at once.
        w.FRBClick(1);
        QCOMPARE(queued_.back(), uint8_t(GET_REC_HIST_DAT)); // another receiver downloads again
        // An empty reply empties the list, but the identification text stays as it was.
        w.takeHistoryList({});
        QCOMPARE(w.calibrationList()->count(), 0);
        QCOMPARE(w.identification()->text(), QString(" 23.80 GHz Module (Radiometer Download)"));
    }

    void currentCalibrationsShowEveryPresentReceiver() {
        TAbsCalHis& w = history();
        linkUp_ = false;
        w.LoadCurrCalButClick();
        // With no link, the request is refused with the usual message and nothing is queued.
        QCOMPARE(messages_, QStringList({"Not connected to radiometer!| |No Connection"}));
        linkUp_ = true;
        w.LoadCurrCalButClick();
        QCOMPARE(queued_, QList<uint8_t>({GET_ALL_CALS}));
        AllCalibrationsReply reply;
        // Presence flags for ten receiver slots; the records fill the present slots in order,
        // giving two rows each for 1.4 and 23.8 GHz.
        reply.present = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        reply.records = {record(1, 5, 0.5f), record(2, 6, 0.01f)};
        w.takeAllCalibrations(reply);
        QCOMPARE(items(w.results()->list(CalResultList::Frequency)),
                 QStringList({"  1.400 (h) GHz", "  1.400 (v) GHz", " 23.800 (h) GHz", " 23.800 (v) GHz"}));
        QCOMPARE(items(w.results()->list(CalResultList::Leakage)),
                 QStringList({" 0.50 / -3.01 dB", " 0.50 / -3.01 dB", " 1.00 %", " 1.00 %"}));
    }

private:
    // Every hook reads or writes a fixture field, so no link or simulator is involved.
    TAbsCal& absCal() {
        TAbsCal::Hooks h;
        h.linkUp = [this] { return linkUp_; };
        h.queue = [this](uint8_t code) { queued_ << code; };
        h.model = [this] { return model_; };
        h.setRequest = [this](const AbsoluteCalibrationRequest& r) { request_ = r; };
        // The Go target is ignored; only the queued move command is checked.
        h.setGotoTarget = [](float, float) {};
        h.setOperatingMode = [this](uint8_t m) { mode_ = m; };
        h.elevation = [this]() -> float& { return elevation_; };
        h.azimuth = [this]() -> float& { return azimuth_; };
        h.message = [this](const QString& t) { messages_ << t; };
        absCal_ = std::make_unique<TAbsCal>(std::move(h));
        return *absCal_;
    }

    TAbsCalHis& history() {
        TAbsCalHis::Hooks h;
        h.linkUp = [this] { return linkUp_; };
        h.queue = [this](uint8_t code) { queued_ << code; };
        h.model = [this] { return model_; };
        h.setHistoryRequest = [this](int32_t receiver, int32_t entry) {
            historyReceiver_ = receiver;
            historyEntry_ = entry;
        };
        h.message = [this](const QString& t) { messages_ << t; };
        h.decide = [this](const QString& t) {
            questions_ << t;
            return answer_;
        };
        history_ = std::make_unique<TAbsCalHis>(*files_, std::move(h));
        // The chooser stands in for the file dialog and returns whatever path chosen_ holds.
        history_->setChooser([this] { return chosen_; });
        return *history_;
    }

    // Writes the leading bytes, then each record, then tail zero bytes; it returns an empty path
    // if the file cannot be opened, so the test fails later.
    QString writeHistory(const QString& name, const std::vector<CalibrationRecord>& records, int tail) {
        // These four leading bytes are what the loader checks before it accepts a file.
        std::vector<uint8_t> bytes{0xEA, 0xFD, 0x5B, 0x02};
        for (const auto& r : records) writeCalibrationRecord(bytes, r);
        // Resizing fills the tail with zero bytes.
        bytes.resize(bytes.size() + size_t(tail));
        QFile f(dir_->filePath(name));
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        // The QFile closes when it goes out of scope, which flushes the bytes before the window
        // reads them.
        return f.fileName();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<TAbsCal> absCal_;
    std::unique_ptr<TAbsCalHis> history_;
    QStringList messages_, questions_;
    QList<uint8_t> queued_;
    bool linkUp_ = true, answer_ = true;
    uint8_t mode_ = kModeStandby;
    ChannelModel model_;
    // The last request the window passed to setRequest, checked after Start.
    AbsoluteCalibrationRequest request_;
    float elevation_ = -90.0f, azimuth_ = 180.0f;
    // An entry of -1 marks that no entry was requested yet, so it cannot be confused with row 0.
    int historyReceiver_ = 0, historyEntry_ = -1;
    QString chosen_;
};

QTEST_MAIN(AbsCalWindowsTest)
#include "abscal_windows_test.moc"
