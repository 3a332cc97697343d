/*
 * Qt tests for the application's message, question, attention, progress and name-entry dialogs,
 * and for the bridge that runs worker steps on the UI thread. Messages are passed as
 * "line1|line2|title" and split by the dialogs. The ModalAnswers hooks and the break request are
 * shared across tests, so init resets them each time and cleanup closes any message boxes left
 * open.
 */
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <thread>

#include "app/break_request.h"
#include "gui/app/modal_answers.h"
#include "gui/app/qt_ui_bridge.h"
#include "gui/app/tattention.h"
#include "gui/app/tenterbox.h"
#include "gui/app/tokmess.h"
#include "gui/app/tprogressview.h"
#include "gui/app/tyesnodialog.h"

using namespace kalto;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // Each test runs inside the temporary directory, so anything written relative to the
        // current directory lands there.
        QDir::setCurrent(dir_.path());
        // With both hooks cleared, the dialogs show real windows unless a test installs an answer.
        ModalAnswers::decide = nullptr;
        ModalAnswers::message = nullptr;
        breakRequest().clear();
    }
    // PMess boxes stay open after PMess returns, so any left over are closed here.
    void cleanup() { TOKMess::closeAll(); }

    void pmessSplitsIntoTwoLinesAndTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::addColumn<QString>("title");
        QTest::newRow("blank second line") << "Not connected to radiometer!| |No Connection"
                                           << "Not connected to radiometer!" << " " << "No Connection";
        QTest::newRow("two lines") << "Really want to delete|the File Access Error LOG file?|Delete File"
                                   << "Really want to delete" << "the File Access Error LOG file?" << "Delete File";
        // Splitting stops after two bars, leaving the rest, bar included, in the title.
        QTest::newRow("bar in title kept") << "a|b|c|d" << "a" << "b" << "c|d";
        // Without a bar, the whole text is line1 and the other parts are empty.
        QTest::newRow("no separator") << "only one line" << "only one line" << "" << "";
    }
    void pmessSplitsIntoTwoLinesAndTitle() {
        QFETCH(QString, text);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        QFETCH(QString, title);
        TOKMess box;
        box.setMessage(text);
        QCOMPARE(box.line1(), line1);
        QCOMPARE(box.line2(), line2);
        QCOMPARE(box.windowTitle(), title);
    }

    void pmessWidthFollowsTheLongerLine() {
        const QString longLine(120, QLatin1Char('W'));
        TOKMess firstLong, secondLong, shortBox;
        firstLong.setMessage(longLine + "|x|T");
        secondLong.setMessage("x|" + longLine + "|T");
        shortBox.setMessage("x|y|T");
        QVERIFY(firstLong.width() > shortBox.width());
        // The second line is drawn in the regular font, the first in bold: each sizes the
        // window when it is the longer one.
        QVERIFY(secondLong.width() > shortBox.width());
        // Each window must be at least as wide as the long line measured in the regular font.
        const QFontMetrics regular(secondLong.font());
        QVERIFY(secondLong.width() >= regular.horizontalAdvance(longLine));
        QVERIFY(firstLong.width() >= regular.horizontalAdvance(longLine));
    }

    void pmessOpensWithoutBlockingAndCanBeClosedAll() {
        TOKMess::PMess("Configuration file KALTO.CFG successfully updated!| |Save Configuration");
        TOKMess::PMess("Not connected to radiometer!| |No Connection");
        // PMess returns without waiting, so both boxes are open at once.
        QCOMPARE(TOKMess::openCount(), 2);
        TOKMess::closeAll();
        QCOMPARE(TOKMess::openCount(), 0);
    }

    void pmessGoesToAnInstalledSink() {
        QStringList seen;
        ModalAnswers::message = [&](const QString& t) { seen << t; };
        TOKMess::PMess("a| |b");
        // With a sink installed, the raw text goes to it unsplit and no box opens.
        QCOMPARE(seen, QStringList{"a| |b"});
        QCOMPARE(TOKMess::openCount(), 0);
    }

    void decideUsesTheInstalledAnswer() {
        QString asked;
        ModalAnswers::decide = [&](const QString& t) { asked = t; return true; };
        QVERIFY(TYesNoDialog::decide("You really want to leave the program?| |Leave Program"));
        QCOMPARE(asked, QString("You really want to leave the program?| |Leave Program"));
        ModalAnswers::decide = [](const QString&) { return false; };
        // The installed answer is returned as given, false as well as true.
        QVERIFY(!TYesNoDialog::decide("x| |y"));
    }

    void decideAnswersYesWhenTheOperatorClicksYes() {
        // No answerer installed: the real modal dialog runs; click its "&Yes" from the loop.
        QTimer::singleShot(0, [] {
            // The zero-delay timer fires once decide's modal loop is running, so the dialog is
            // already visible when searched for.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<TYesNoDialog*>(w);
                if (!d || !d->isVisible()) continue;
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == "&Yes") b->click();
            }
        });
        // decide stays in its modal loop until the timer's click answers yes.
        QVERIFY(TYesNoDialog::decide("Leave?| |Leave Program"));
    }

    void yesNoDialogHasBothButtons() {
        TYesNoDialog d;
        // Questions use the same three-part text as messages: line2 and the title come from the
        // second and third parts.
        d.setQuestion("Really want to delete|the File Access Error LOG file?|Delete File");
        QStringList captions;
        for (QPushButton* b : d.findChildren<QPushButton*>()) captions << b->text();
        QVERIFY(captions.contains("&Yes"));
        QVERIFY(captions.contains("&No"));
        QCOMPARE(d.windowTitle(), QString("Delete File"));
        QCOMPARE(d.line2(), QString("the File Access Error LOG file?"));
    }

    void attentionTerminateRaisesTheBreakRequest() {
        TAttention a;
        a.showAttention("Conversion running|Press to stop|Attention");
        QStringList captions;
        for (QPushButton* b : a.findChildren<QPushButton*>()) captions << b->text();
        QVERIFY(captions.contains("&Close"));
        QVERIFY(!breakRequest().requested());
        // Clicking terminate sets the shared break request and hides the window.
        a.terminateButton()->click();
        QVERIFY(breakRequest().requested());
        QVERIFY(!a.isVisible());
    }

    void progressBreakRaisesTheRequestAndBeginClearsIt() {
        TProgressView p;
        breakRequest().request();
        // begin clears a break request left from before, so a new run does not stop at once.
        p.begin("Converting  to ASCII...", 10);
        QVERIFY(!breakRequest().requested());
        p.setProgress(4);
        QCOMPARE(p.bar()->value(), 4);
        QSignalSpy spy(&p, &TProgressView::breakRequested);
        // The break button emits breakRequested once and also sets the shared request.
        p.breakButton()->click();
        QVERIFY(breakRequest().requested());
        QCOMPARE(spy.count(), 1);
    }

    void enterBoxStoresTheTypedNameOnEnter() {
        TEnterBox box;
        QCOMPARE(box.windowTitle(), QString("Enter Radiometer's DNS Name"));
        std::string stored;
        box.storeDnsName = [&](const std::string& n) { stored = n; };
        box.show();
        box.edit()->setText("kalto-r1.example");
        // Return hands the typed text to storeDnsName and closes the box.
        QTest::keyClick(box.edit(), Qt::Key_Return);
        QCOMPARE(stored, std::string("kalto-r1.example"));
        QVERIFY(!box.isVisible());
    }

    void uiBridgeRunsWorkerStepsOnTheUiThread() {
        QtUiBridge bridge;
        std::atomic<bool> done{false};
        QThread* ranOn = nullptr;
        std::thread worker([&] {
            // From a worker, runSync waits until the step has run on the UI thread; QTRY_VERIFY
            // keeps the event loop turning so the step can be delivered.
            bridge.runSync([&] { ranOn = QThread::currentThread(); });
            done = true; // only after the step has run
        });
        QTRY_VERIFY(done.load());
        worker.join();
        // ranOn is read only after join, when both the worker and the step are done.
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void uiBridgeRunsAtOnceOnTheUiThread() {
        QtUiBridge bridge;
        bool ran = false;
        // On the UI thread the step has already run when runSync returns, without the event loop
        // being turned.
        bridge.runSync([&] { ran = true; });
        QVERIFY(ran);
    }

private:
    QTemporaryDir dir_;
};

// QTEST_MAIN supplies main together with the application object the widgets need.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
