/*
 * Drives the data file windows against a scratch directory: the settings panel, the directory
 * dialog, the concatenation window, the ASCII conversion list and their installation into the main
 * window. Each test gets fresh Files, a fixed clock and a TBackThreads pool from init. The windows
 * hand their file work to that pool, so tests wait on the pool (waitUntilIdle, waitForPendingJobs)
 * or on the joinFinished signal before checking files on disk. ModalAnswers hooks replace every
 * message box: texts collect in messages_ and every yes/no question is answered yes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFileSystemModel>
#include <QtTest>
#include <memory>

#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/test_support.h"
#include "fileio/files.h"
#include "gui/app/modal_answers.h"
#include "gui/app/qt_ui_bridge.h"
#include "gui/app/tform1.h"
#include "gui/datafiles/data_file_panel.h"
#include "gui/datafiles/directory_tree.h"
#include "gui/datafiles/install_data_file_windows.h"
#include "gui/datafiles/tconcatfil.h"
#include "gui/datafiles/tdefdatdir.h"
#include "gui/datafiles/tselfilelist.h"

using namespace kalto;

namespace {

// Sets the selection state of every row, so rows not named are deselected and an earlier selection
// never carries into the next click; names that match no row are ignored.
void selectRows(QListWidget* list, const QStringList& names) {
    for (int row = 0; row < list->count(); ++row) list->item(row)->setSelected(names.contains(list->item(row)->text()));
}

} // namespace

class DataFileWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and rebuilds every object, so no file, setting or queued job leaks
    // from one test into the next. The pool takes files_ and clock_ by reference, so both are
    // created before it.
    void init() {
        scratch_ = std::make_unique<test::ScratchDir>();
        files_ = std::make_unique<Files>(scratch_->path());
        clock_ = std::make_unique<FixedClock>(CalendarTime{2024, 5, 7, 10, 0, 0});
        pool_ = std::make_unique<TBackThreads>(*files_, *clock_);
        messages_.clear();
        // Message boxes become entries in messages_ and every question is answered yes, so tests
        // can check texts without a modal loop.
        ModalAnswers::message = [this](const QString& t) { messages_ << t; };
        ModalAnswers::decide = [](const QString&) { return true; };
        // The scratch path already ends with a separator, which concatenations such as dir_ +
        // "elsewhere" and scratch_->path() + "a.BRT" rely on.
        dir_ = QString::fromStdString(scratch_->path());
    }
    void cleanup() {
        // The pool is shut down and destroyed first, so no background job reaches the hooks after
        // they are cleared.
        pool_->shutdown();
        pool_.reset();
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
    }

    // The long data directory is shortened to a leading "/.../" plus its last four directory
    // names. AutoStore reads YES although the test sets no field for it.
    void panelShowsTheSettings() {
        DataFilePanel panel;
        DataFileSettings s;
        s.dataDirectory = "/home/operator/Campaigns/2024/Measurements/Station/DATA/";
        s.autoAscii = true;
        s.archiveEnabled = false;
        s.archiveDaily = true;
        panel.showSettings(s);
        QCOMPARE(panel.findChild<QLabel*>("LBDatDir")->text(), QString("/.../2024/Measurements/Station/DATA/"));
        QCOMPARE(panel.findChild<QLabel*>("AutoStore")->text(), QString("YES"));
        QCOMPARE(panel.findChild<QLabel*>("ASCIIFileLB")->text(), QString("YES"));
        QCOMPARE(panel.findChild<QLabel*>("LBArchiveEna")->text(), QString("NO"));
        QCOMPARE(panel.findChild<QLabel*>("LBArchiveDaily")->text(), QString("DAILY"));
    }

    // FormShow loads the controls from config: auto-store is checked and locked, the delay radio
    // matches archiveDelay 1, and daily archiving is selected. OKButClick must write each changed
    // control back both to config and to the pool's settings and call applied exactly once. The
    // picked directory gains a trailing slash.
    void dataDirectoryDialogAppliesTheControls() {
        HostConfig config = HostConfig::defaultsFor(scratch_->path());
        config.archiveDelay = 1;
        TDefDatDir dialog(config, *pool_);
        int applied = 0;
        dialog.applied = [&] { ++applied; };
        dialog.FormShow();
        QCOMPARE(dialog.windowTitle(), QString("Define  Directories"));
        QVERIFY(dialog.autoStore()->isChecked());
        QVERIFY(!dialog.autoStore()->isEnabled());
        QVERIFY(dialog.autoNetCdf()->isEnabled());
        QVERIFY(!dialog.autoNetCdf()->isChecked());
        QVERIFY(dialog.delayRadio(1)->isChecked());
        QVERIFY(dialog.daily()->isChecked());
        dialog.monthly()->setChecked(true);
        dialog.autoAscii()->setChecked(true);
        dialog.autoNetCdf()->setChecked(true);
        dialog.deleteHours()->setChecked(false);
        dialog.delayRadio(2)->setChecked(true);
        QDir(dir_).mkpath("elsewhere");
        dialog.directoryTree()->selectDirectory(dir_ + "elsewhere");
        dialog.OKButClick();
        QCOMPARE(applied, 1);
        // Monthly checked gives archiveDaily 0, and delay radio 2 gives archiveDelay 2.
        QCOMPARE(config.archiveDaily, 0);
        QCOMPARE(config.autoAscii, 1);
        QCOMPARE(config.autoNetCdf, 1);
        QVERIFY(pool_->settings().autoNetCdf);
        QCOMPARE(config.deleteHourFiles, 0);
        QCOMPARE(config.archiveDelay, 2);
        QCOMPARE(QString::fromStdString(config.dataDirectory), dir_ + "elsewhere/");
        QCOMPARE(QString::fromStdString(pool_->settings().dataDirectory), dir_ + "elsewhere/");
        QVERIFY(!pool_->settings().archiveDaily);
    }

    // A manual start archives even though archiveDelay is 2. The move runs on the pool, so the
    // test waits for it to go idle before expecting the file in the year, month and day
    // directories built from its name.
    void startArchivingIgnoresTheDelay() {
        HostConfig config = HostConfig::defaultsFor(scratch_->path());
        config.archiveDelay = 2;
        config.autoConcat = 0;
        QDir(dir_).mkpath("DATA");
        test::hourlyBrt(0, 1, {22.0f}).write(scratch_->path() + "DATA/24050623.BRT");
        TDefDatDir dialog(config, *pool_);
        dialog.FormShow();
        dialog.StartArchivingClick();
        pool_->waitUntilIdle();
        QVERIFY(test::exists(scratch_->path() + "DATA/Y2024/M05/D06/24050623.BRT"));
    }

    // Under the first type filter only the two .BRT files are listed; the .HKD file appears only
    // under the all-files filter. chooseTarget supplies the target name without a dialog, and the
    // written file gets the .BRT extension.
    void concatenationJoinsTheSelectedFiles() {
        test::hourlyBrt(100, 2, {22.0f}).write(scratch_->path() + "a.BRT");
        test::hourlyBrt(200, 3, {22.0f}).write(scratch_->path() + "b.BRT");
        test::FileImage hkd;
        hkd.kind = DataFileKind::HKD;
        hkd.write(scratch_->path() + "c.HKD");
        TConcatFil dialog(*files_, *pool_, bridge_);
        QCOMPARE(dialog.windowTitle(), QString("Concatenate Data Files"));
        QCOMPARE(dialog.typeFilter()->count(), 6);
        dialog.showDirectory(dir_);
        QCOMPARE(dialog.fileList()->count(), 2); // "*.BRT" first
        selectRows(dialog.fileList(), {"a.BRT", "b.BRT"});
        dialog.chooseTarget = [this] { return dir_ + "joined"; };
        QSignalSpy finished(&dialog, &TConcatFil::joinFinished);
        dialog.Button1Click();
        // The join runs beside the window, which refuses a second one meanwhile.
        QVERIFY(dialog.joinRunning());
        QVERIFY(!dialog.generateButton()->isEnabled());
        QVERIFY(messages_.isEmpty());
        QVERIFY(finished.wait(20000));
        QVERIFY(!dialog.joinRunning());
        QVERIFY(dialog.generateButton()->isEnabled());
        QCOMPARE(messages_, QStringList{"Concatenated file successfully stored to disk!| |File Storage"});
        // The expected size is one 24-byte header plus 20 bytes for each of the 2 + 3 records: 24
        // + 5 * 20 = 124 bytes. The progress bar ends at 2, the number of files joined.
        QCOMPARE(test::readBytes(scratch_->path() + "joined.BRT").size(), size_t(24 + 5 * 20));
        QCOMPARE(dialog.progress()->value(), 2);

        dialog.typeFilter()->setCurrentIndex(5); // all files
        selectRows(dialog.fileList(), {"a.BRT", "c.HKD"});
        dialog.Button1Click();
        QVERIFY(finished.wait(20000));
        // A failed join still emits joinFinished and shows the mismatch message, and its first
        // line is kept as lastMergeError.
        QCOMPARE(messages_.last(), QString("File types do not match!|Concatenation aborted.|File Type Mismatch"));
        QCOMPARE(dialog.lastMergeError(), QString("File types do not match!"));
        dialog.chooseTarget = [] { return QString(); }; // cancelled: nothing happens
        dialog.Button1Click();
        // An empty target name starts no join, so no message is added and the spy count stays at
        // the two earlier runs.
        QVERIFY(!dialog.joinRunning());
        QCOMPARE(messages_.size(), 2);
        QCOMPARE(finished.count(), 2);
    }

    // Leaving the inner block destroys the window mid-join. Its destructor waits for the join, so
    // the target is whole afterwards.
    void concatenationWindowClosedDuringAJoinLeavesTheTargetWhole() {
        test::hourlyBrt(100, 2, {22.0f}).write(scratch_->path() + "a.BRT");
        test::hourlyBrt(200, 3, {22.0f}).write(scratch_->path() + "b.BRT");
        {
            TConcatFil dialog(*files_, *pool_, bridge_);
            dialog.showDirectory(dir_);
            selectRows(dialog.fileList(), {"a.BRT", "b.BRT"});
            dialog.chooseTarget = [this] { return dir_ + "joined"; };
            dialog.Button1Click();
            QVERIFY(dialog.joinRunning());
        } // waits for the join
        QCOMPARE(test::readBytes(scratch_->path() + "joined.BRT").size(), size_t(24 + 5 * 20));
        // The display steps still queued find the window gone.
        QCoreApplication::sendPostedEvents(&bridge_);
        QVERIFY(messages_.isEmpty());
    }

    // Writes 24 hourly files of 2 records each for one day, named with a two-digit hour. The daily
    // result therefore holds 48 records: 24 + 48 * 20 bytes.
    void dailyRunJoinsAndDeletes() {
        for (int h = 0; h < 24; ++h)
            test::hourlyBrt(test::stamp(2024, 5, 6, h), 2, {22.0f})
                .write(scratch_->path() + QString("240506%1.BRT").arg(h, 2, 10, QChar('0')).toStdString());
        TConcatFil dialog(*files_, *pool_, bridge_);
        dialog.show();
        dialog.showDirectory(dir_);
        dialog.deleteHourly()->setChecked(true);
        // The daily run is asynchronous: while it runs, the terminate button is enabled. When it
        // ends, the window hides itself and disables terminate.
        dialog.DailyButClick();
        QVERIFY(dialog.dailyRunActive());
        QVERIFY(dialog.terminateButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.dailyRunActive(), 20000);
        // Lets any pool jobs queued by the run finish before the files are checked.
        pool_->waitForPendingJobs();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.terminateButton()->isEnabled());
        QCOMPARE(dialog.kindPanel()->text(), QString("TRK"));
        QCOMPARE(test::readBytes(scratch_->path() + "240506.BRT").size(), size_t(24 + 48 * 20));
        // With deleteHourly checked, the hourly source files are gone after the join.
        QVERIFY(!test::exists(scratch_->path() + "24050600.BRT"));
    }

    void fileListConvertsTheSelection() {
        // Ten identical files are written so that only the three selected rows may produce a .ASC
        // file beside their source.
        for (int i = 0; i < 10; ++i) test::hourlyBrt(100, 2, {22.0f}).write(scratch_->path() + "f" + std::to_string(i) + ".BRT");
        TSelFileList dialog(*pool_);
        QCOMPARE(dialog.typeFilter()->currentData().toString(), QString("*.BRT"));
        dialog.convertDirectory()->setChecked(true);
        // The two convert options exclude each other: checking the tree option clears the
        // directory option. Both end unchecked, so only the selected files are converted.
        dialog.convertTree()->setChecked(true);
        QVERIFY(!dialog.convertDirectory()->isChecked());
        dialog.convertTree()->setChecked(false);
        dialog.showDirectory(dir_);
        selectRows(dialog.fileList(), {"f2.BRT", "f5.BRT", "f9.BRT"});
        dialog.ConvertButClick();
        pool_->waitUntilIdle();
        for (int i = 0; i < 10; ++i)
            QCOMPARE(test::exists(scratch_->path() + "f" + std::to_string(i) + ".BRT.ASC"), i == 2 || i == 5 || i == 9);
    }

    // Both file windows open at the data directory from the pool's settings, with the tree rooted
    // one level above it.
    void fileWindowsOpenAtTheDataDirectory() {
        QDir(dir_).mkpath("DATA");
        test::hourlyBrt(100, 2, {22.0f}).write(scratch_->path() + "DATA/24050610.BRT");
        DataFileSettings s = pool_->settings();
        s.dataDirectory = scratch_->path() + "DATA/";
        pool_->setSettings(s);
        TConcatFil concat(*files_, *pool_, bridge_);
        TSelFileList list(*pool_);
        concat.show();
        list.show();
        for (DirectoryTree* tree : {concat.directoryTree(), list.directoryTree()}) {
            QCOMPARE(tree->selectedDirectory(), dir_ + "DATA/");
            // The tree starts at the directory that holds the data directory, not at the
            // file system root.
            QCOMPARE(QDir(tree->rootIndex().data(QFileSystemModel::FilePathRole).toString()), QDir(dir_));
            QVERIFY(tree->revealing());
        }
        // Once the operator clicks a row, the tree stops re-centring on the selection,
        // so the clicked row stays under the pointer.
        DirectoryTree* tree = concat.directoryTree();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(tree->currentIndex()).center());
        QVERIFY(!tree->revealing());
        QCOMPARE(concat.fileList()->count(), 1);
        QCOMPARE(list.fileList()->count(), 1);
        // A directory the operator picked stays picked when the window shows again.
        concat.hide();
        // Picked while the window is hidden; showing it again must not put the tree back on the
        // data directory.
        concat.directoryTree()->selectDirectory(dir_);
        concat.show();
        QCOMPARE(concat.directoryTree()->selectedDirectory(), dir_);
    }

    // installDataFileWindows must enable the three data file actions, put the settings panel
    // labels on the form and register an archiving check hook. Triggering the ASCII action shows
    // the conversion list as a child of the form.
    void mainWindowActionsOpenTheWindows() {
        QTemporaryDir lock;
        TForm1::Options o;
        o.workingDirectory = scratch_->path();
        o.lockDirectory = lock.path().toStdString();
        auto form = std::make_unique<TForm1>(o);
        installDataFileWindows(*form);
        for (ActionId id : {ActionId::ConcatFiles, ActionId::ASCII, ActionId::DataDirectory})
            QVERIFY(form->action(id)->isEnabled());
        QVERIFY(form->findChild<QLabel*>("LBDatDir"));
        QCOMPARE(form->findChild<QLabel*>("AutoStore")->text(), QString("YES"));
        form->action(ActionId::ASCII)->trigger();
        auto* list = form->findChild<TSelFileList*>();
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->windowTitle(), QString("Convert Binary to ASCII Format"));
        QVERIFY(!form->hooks().archivingCheck.empty());
        // The form is destroyed here, while the lock directory still exists.
        form.reset();
    }

private:
    std::unique_ptr<test::ScratchDir> scratch_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<FixedClock> clock_;
    // Created after files_ and clock_, which it uses by reference. cleanup resets it before the
    // next init replaces them.
    std::unique_ptr<TBackThreads> pool_;
    // One bridge for the whole test object; the concatenation windows post their display steps
    // through it.
    QtUiBridge bridge_;
    QStringList messages_;
    QString dir_;
};

QTEST_MAIN(DataFileWindowsTest)
#include "data_file_windows_test.moc"
