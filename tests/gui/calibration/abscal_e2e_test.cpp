// The absolute calibration and its history through the windows, on the real link against
// an accelerated kalto-sim: a whole run with the target changes answered, the saved
// calibration in the history and among the current calibrations, its deletion, and the
// history files the simulator keeps on its drive.
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <variant>

#include "app/operating_mode.h"
#include "fileio/files.h"
#include "gui/app/qt_ui_bridge.h"
#include "gui/calibration/tabscal.h"
#include "gui/calibration/tabscalhis.h"
#include "gui/calibration/tcalres.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "sim_process.h"

using namespace kalto;

namespace {

// Row texts in list order; an empty list gives an empty QStringList, so comparing against expected
// rows also checks the count.
QStringList items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// kalto-tool's output, with its exit code checked.
QStringList tool(const QStringList& args) {
    QProcess p;
    // The binary path comes from the KALTO_TOOL_BINARY macro; arguments are passed as a list, so
    // none of them needs quoting.
    p.start(QStringLiteral(KALTO_TOOL_BINARY), args);
    // A run longer than 60 s or a nonzero exit logs stderr and returns an empty list, so the
    // caller's comparisons fail instead of the test hanging.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "kalto-tool" << args << p.readAllStandardError();
        return {};
    }
    // Blank lines are dropped, so a trailing newline adds no element and the line counts checked
    // by the callers stay exact.
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class AbsCalE2eTest : public QObject {
    Q_OBJECT
private slots:
    // Each slot gets fresh drive and log directories, so history files saved by one run never show
    // up in the next; the recorded phases and messages are emptied as well.
    void init() {
        drives_ = std::make_unique<QTemporaryDir>();
        logs_ = std::make_unique<QTemporaryDir>();
        QVERIFY(drives_->isValid() && logs_->isValid());
        phases_.clear();
        messages_.clear();
    }
    // The poll timer goes first so it cannot queue a command while the link stops, and the windows
    // go before com_ because their hooks hold com_ by reference; com_ is null when connectTo
    // stopped early.
    void cleanup() {
        poll_.reset();
        if (com_) com_->Stop_LAN_Client();
        absCal_.reset();
        history_.reset();
        com_.reset();
        bridge_.reset();
        sim_.reset();
        files_.reset();
    }

    // Drives one whole run on receiver 2 against the simulator, then checks the saved result in
    // the history window, in the radiometer's current calibrations, and in the history file on the
    // simulated drive, and finally deletes it.
    void aWholeRunIsSavedListedAndDeleted() {
        // Slow enough that the 3 s of the calculation phase span several polls.
        connectTo({"--speed", "5"});
        TAbsCal& w = absCal();
        w.FormShow();
        w.show();
        // Receiver 2 is the one whose history is downloaded later with FRBClick(2).
        w.SelRClick(2);
        w.MAACStartButClick();
        // The mode changes at once through the setOperatingMode hook, before any reply, and this
        // also lets the poll timer start sending status requests.
        QCOMPARE(mode_.get(), uint8_t(kModeAbsoluteCalibration));
        // The nitrogen label is filled only from a SEND_ABSCAL_INFO reply, so a non-empty text
        // shows that the first round trip worked.
        QTRY_VERIFY_WITH_TIMEOUT(!w.findChild<QLabel*>("MAACLNTemp")->text().isEmpty(), 20000);
        auto* proceed = w.findChild<QPushButton*>("MAACContBut2");
        // The run stops at phases 11, 12 and 6 until Continue is pressed; each pass waits until
        // the newest recorded phase matches and the button is enabled, so a click never lands too
        // early.
        for (int32_t waitFor : {11, 12, 6}) {
            QTRY_VERIFY_WITH_TIMEOUT(!phases_.isEmpty() && phases_.back() == waitFor && proceed->isEnabled(), 60000);
            // At phase 6 the results come in a separate reply, so the Tsys panel is awaited before
            // Continue lets the run move on.
            if (waitFor == 6) QTRY_VERIFY_WITH_TIMEOUT(!w.panel(2, 0, AbsCalQuantity::Tsys)->text().isEmpty(), 20000);
            w.MAACContBut2Click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(phases_.back() == 9, 20000);
        // Phases are recorded without repeats, so this is the exact order of distinct phases; 2,
        // 3, 4 and 5 pass without any click.
        QCOMPARE(phases_, QList<int32_t>({1, 11, 2, 12, 3, 4, 5, 6, 9}));
        QCOMPARE(items(w.findChild<QListWidget*>("MAACFrqLB")), QStringList({" 6.900 GHz"}));
        QVERIFY(!w.panel(2, 1, AbsCalQuantity::ColdN)->text().isEmpty());
        // Closing succeeds only now that the run has ended, and it puts the mode back to standby.
        QVERIFY(w.close());
        QCOMPARE(mode_.get(), uint8_t(kModeStandby));

        // The saved calibration is the newest of the receiver's history and its current one.
        TAbsCalHis& h = history();
        h.FormShow();
        h.FRBClick(2);
        h.DownloadHisClick();
        // The saved run makes the sixth entry; after the deletion below the count drops to 5.
        QTRY_COMPARE_WITH_TIMEOUT(h.calibrationList()->count(), 6, 20000);
        QCOMPARE(h.identification()->text(), QString("  6.90 GHz Module (Radiometer Download)"));
        // The newest entry is the last row; only a prefix is compared, so the minute digit may
        // vary.
        QVERIFY(h.calibrationList()->item(5)->text().startsWith("Cal.Type: Absolute,  Time: 06|05|2024  10:0"));
        // The simulator was started on port 0, so the port it actually bound is read back for
        // kalto-tool.
        const QString address = QStringLiteral("127.0.0.1:%1").arg(sim_->port());
        const QStringList current = tool({"calibrations", "--radiometer", address});
        QVERIFY(current.contains("Frequencies:\t  6.900 (h) GHz\t  6.900 (v) GHz"));
        const QStringList file = tool({"cal-history", drives_->filePath("C/KALTO_R/CAL/6_900.HIS")});
        // One identification line plus one line per entry: 1 + 6 = 7.
        QCOMPARE(file.size(), 7);
        QCOMPARE(file.front(), QString("6_900.HIS (File)"));
        // The file on the drive and the downloaded list agree row for row.
        QCOMPARE(file.mid(1), items(h.calibrationList()));

        // The current row marks what Delete removes, and the click fetches that entry's details;
        // both refer to row 5.
        h.calibrationList()->setCurrentRow(5);
        h.CalibListLBClick(5);
        // Two result rows, one per polarisation of the single module.
        QTRY_VERIFY_WITH_TIMEOUT(h.results()->list(CalResultList::Type)->count() == 2, 20000);
        QCOMPARE(h.results()->list(CalResultList::Type)->item(0)->text(), QString(" Absolute"));
        // The decide hook always answers yes, so the deletion goes ahead without a dialog.
        h.DelEntryButClick();
        QCOMPARE(messages_.back(), QString("The marked calibration has been successfully deleted!| |Calibration"));
        // The list is downloaded again so that both the window and the file show the shortened
        // history.
        h.DownloadHisClick();
        QTRY_COMPARE_WITH_TIMEOUT(h.calibrationList()->count(), 5, 20000);
        QCOMPARE(tool({"cal-history", drives_->filePath("C/KALTO_R/CAL/6_900.HIS")}).size(), 6);
    }

    void aColdTargetWithoutResponseAbortsTheRun() {
        // The simulator is told to leave the cold target unanswered, and the higher speed shortens
        // the waits.
        connectTo({"--speed", "20", "--calibration-abort", "cold"});
        TAbsCal& w = absCal();
        w.FormShow();
        w.MAACStartButClick();
        QTRY_VERIFY_WITH_TIMEOUT(!phases_.isEmpty() && phases_.back() == 11, 60000);
        w.MAACContBut2Click();
        QTRY_VERIFY_WITH_TIMEOUT(phases_.back() == 12, 60000);
        w.MAACContBut2Click();
        // Phase 7 is where the aborted run ends, and the window shows the abort message.
        QTRY_VERIFY_WITH_TIMEOUT(phases_.back() == 7, 60000);
        QCOMPARE(w.findChild<QLabel*>("MAACMess")->text(), QString("No response to cold target. Calibration aborted..."));
        QVERIFY(w.findChild<QPushButton*>("butQuit")->isEnabled());
        // An aborted run records no calibrated module.
        QVERIFY(w.run().view().calibratedModules.empty());
    }

private:
    void connectTo(std::vector<std::string> args) {
        // Port 0 lets the simulator pick a free port, and --files places its drives inside the
        // temporary directory.
        args.insert(args.begin(), {"--port", "0", "--files", drives_->path().toStdString()});
        sim_ = std::make_unique<sim::e2e::SimProcess>(args);
        // A failing QVERIFY here returns only from this helper, so the calling slot is already
        // marked failed when it goes on.
        QVERIFY(sim_->port() != 0);
        files_ = std::make_unique<Files>(logs_->path().toStdString() + "/");
        bridge_ = std::make_unique<QtUiBridge>();
        com_ = std::make_unique<EthernetCom>();
        com_->setUiBridge(bridge_.get());
        com_->setOperatingMode(&mode_);
        com_->setRadiometerAddress(0x0100007F, sim_->port()); // 127.0.0.1
        // The poll asks several times during each phase, so repeated phases are dropped and only
        // changes are recorded.
        com_->addReplyListener(SEND_ABSCAL_STAT, [this](uint8_t, const Reply& reply) {
            const int32_t phase = std::get<AbsoluteCalibrationStatusReply>(reply).phase;
            if (phases_.isEmpty() || phases_.back() != phase) phases_ << phase;
        });
        com_->Start_LAN_Client();
        ConnectionProcedure procedure(*com_);
        procedure.Start();
        // The connection procedure has up to 30 s to finish; only a finished and connected
        // procedure lets the test go on.
        QTRY_VERIFY_WITH_TIMEOUT(!procedure.running(), 30000);
        QVERIFY(procedure.connected());
        // The main window's poll: the mode's status request, one at a time.
        poll_ = std::make_unique<QTimer>();
        // A request is sent only when none is pending and a calibration is running, so requests
        // never pile up and polling stops once the mode is standby again.
        QObject::connect(poll_.get(), &QTimer::timeout, [this] {
            if (com_->pendingCommands() == 0 && mode_.get() == kModeAbsoluteCalibration)
                com_->Queue_Command(SEND_ABSCAL_STAT);
        });
        poll_->start(100);
    }

    // Hooks tie the window to the real link; each listener looks up absCal_ when a reply arrives,
    // so this should be called once per test.
    TAbsCal& absCal() {
        EthernetCom& com = *com_;
        TAbsCal::Hooks h;
        h.linkUp = [&com] { return com.linkUp(); };
        h.queue = [&com](uint8_t code) { com.Queue_Command(code); };
        // The model is read from a new snapshot on every call, so it reflects what the connection
        // has learned.
        h.model = [&com] { return com.snapshot().model; };
        h.setRequest = [&com](const AbsoluteCalibrationRequest& r) {
            // The request is stored in the link's command arguments rather than being sent by this
            // hook.
            com.editArguments([&r](CommandArguments& a) { a.absoluteCalibration = r; });
        };
        // The Go target is ignored, since no test here moves a positioner.
        h.setGotoTarget = [](float, float) {};
        h.setOperatingMode = [this](uint8_t m) { mode_.set(m); };
        // The angles are references to the fixture's fields, so the window reads and writes them
        // in place.
        h.elevation = [this]() -> float& { return elevation_; };
        h.azimuth = [this]() -> float& { return azimuth_; };
        h.message = [this](const QString& t) { messages_ << t; };
        absCal_ = std::make_unique<TAbsCal>(std::move(h));
        com.addReplyListener(SEND_ABSCAL_INFO, [this](uint8_t, const Reply& r) {
            absCal_->takeNitrogen(std::get<LiquidNitrogenReply>(r));
        });
        com.addReplyListener(SEND_ABSCAL_STAT, [this](uint8_t, const Reply& r) {
            absCal_->takeStatus(std::get<AbsoluteCalibrationStatusReply>(r));
        });
        com.addReplyListener(SEND_ABSCAL_RES, [this](uint8_t, const Reply& r) {
            absCal_->takeResults(std::get<AbsoluteCalibrationResultReply>(r));
        });
        return *absCal_;
    }

    TAbsCalHis& history() {
        EthernetCom& com = *com_;
        TAbsCalHis::Hooks h;
        h.linkUp = [&com] { return com.linkUp(); };
        h.queue = [&com](uint8_t code) { com.Queue_Command(code); };
        h.model = [&com] { return com.snapshot().model; };
        // Receiver and entry are copied by value into the edit.
        h.setHistoryRequest = [&com](int32_t receiver, int32_t entry) {
            com.editArguments([=](CommandArguments& a) {
                a.historyReceiver = receiver;
                a.historyEntry = entry;
            });
        };
        h.message = [this](const QString& t) { messages_ << t; };
        // Every question is answered yes, so deletions run without a dialog.
        h.decide = [](const QString&) { return true; };
        // files_ must outlive the history window, which holds a reference to it.
        history_ = std::make_unique<TAbsCalHis>(*files_, std::move(h));
        com.addReplyListener(GET_REC_HIST_DAT, [this](uint8_t, const Reply& r) {
            history_->takeHistoryList(std::get<ReceiverHistoryReply>(r));
        });
        com.addReplyListener(GET_CAL_HIST, [this](uint8_t, const Reply& r) {
            history_->takeHistoryEntry(std::get<CalibrationHistoryReply>(r));
        });
        return *history_;
    }

    std::unique_ptr<QTemporaryDir> drives_, logs_;
    std::unique_ptr<sim::e2e::SimProcess> sim_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<QtUiBridge> bridge_;
    std::unique_ptr<EthernetCom> com_;
    std::unique_ptr<QTimer> poll_;
    std::unique_ptr<TAbsCal> absCal_;
    std::unique_ptr<TAbsCalHis> history_;
    // The link gets a pointer to this mode; the window writes it through its hook and the poll
    // reads it.
    OperatingMode mode_;
    // These start values are the same as the ones the windows test expects before any edit.
    float elevation_ = -90.0f, azimuth_ = 180.0f;
    QList<int32_t> phases_;
    QStringList messages_;
};

QTEST_MAIN(AbsCalE2eTest)
#include "abscal_e2e_test.moc"
