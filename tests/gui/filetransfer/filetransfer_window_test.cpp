/*
 * Exercises the file transfer window against the simulated radiometer: listing its directories,
 * copying files both ways, deleting with a password guard, adding subdirectories, and opening the
 * window from the main form's action. WindowRig owns the simulator, the bridge and the window. It
 * installs hooks for message boxes, yes/no questions and password entry, and clears them along
 * with the rename-name hook when it is destroyed. Most steps travel over the link and back, so
 * results are polled with QTRY_* rather than read at once.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QAction>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "gui/app/modal_answers.h"
#include "gui/app/qt_ui_bridge.h"
#include "gui/app/tform1.h"
#include "gui/filetransfer/install_file_transfer.h"
#include "gui/filetransfer/tfiletrans.h"
#include "gui/filetransfer/trenfile.h"
#include "gui/netadmin/passwords/tpassword.h"
#include "link/command_codes.h"
#include "sim_rig.h"

using namespace kalto;

namespace {

// The window against kalto-sim's radiometer, with every modal question answered here.
struct WindowRig {
    // Members are built in declaration order: the bridge before the simulator that uses it, and
    // both before the window that takes their link, file stores and bridge.
    QtUiBridge bridge;
    test::SimRig sim{false, &bridge};
    TFileTrans window{sim.link.com, sim.host.files, sim.files, bridge,
                      QString::fromStdString(sim.host.path().string())};
    QStringList messages;
    // Counts each password prompt; the prompt answers with whatever password holds at that moment.
    int passwordsAsked = 0;
    QString password;

    WindowRig() {
        ModalAnswers::message = [this](const QString& text) { messages << text; };
        ModalAnswers::decide = [](const QString&) { return true; };
        TPassword::typedEntry = [this](int) -> std::optional<QString> {
            ++passwordsAsked;
            return password;
        };
    }
    ~WindowRig() {
        ModalAnswers::message = nullptr;
        ModalAnswers::decide = nullptr;
        TPassword::typedEntry = nullptr;
        TRenFile::typedName = nullptr;
    }

    // The link is up once it has reached the radiometer; then the window is shown.
    void show() {
        // An identity command is queued first so that, when the window is shown, the link is
        // already up; the window then asks the radiometer for its directory.
        sim.link.com.Queue_Command(IDENTITY);
        QTRY_VERIFY(sim.link.com.linkUp());
        window.show();
    }
    // Returns the first tree item whose caption matches exactly at any depth, or null when the
    // listing has not brought it yet.
    QTreeWidgetItem* node(const QString& caption) const {
        const auto found = window.radTree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    void open(const QString& caption) {
        QTreeWidgetItem* item = node(caption);
        QVERIFY(item);
        // Emitting itemClicked stands in for a mouse click on that row, which makes the window
        // open that directory.
        emit window.radTree()->itemClicked(item, 0);
    }
    void selectAll(QListWidget* list) {
        for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(true);
    }
};

} // namespace

class FileTransferWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The window opens unauthorised in the radiometer's home directory, shown with a trailing
    // backslash while the home path has none. The count label reads shown/total, so the second
    // filter, which hides all six DATA files, gives 0/6.
    void showingTheWindowShowsTheHomeDirectoryAndItsFileLines() {
        WindowRig rig;
        rig.show();
        QTRY_COMPARE(QString::fromStdString(rig.window.radiometerDirectory()), QString("C:\\KALTO_R\\"));
        QTRY_COMPARE(QString::fromStdString(rig.window.radiometerHome()), QString("C:\\KALTO_R"));
        QVERIFY(!rig.window.authorised());
        rig.open("DATA");
        QTRY_COMPARE(rig.window.radCount()->text(), QString("6/6"));
        const QString line = rig.window.radFiles()->item(0)->text();
        // Each file line holds the name, a padded size, and the file's date and time.
        QVERIFY2(QRegularExpression(R"(^\d{8}\.IWV {3}\s+[\d.]+   \d\d\.\d\d\.\d{4} \d\d:\d\d$)").match(line).hasMatch(),
                 qPrintable(line));
        rig.window.radFilter()->setCurrentIndex(1);
        emit rig.window.radFilter()->activated(1);
        QTRY_COMPARE(rig.window.radCount()->text(), QString("0/6"));
    }

    void selectedRadiometerFilesAreFetchedAndSelectedHostFilesSent() {
        WindowRig rig;
        rig.show();
        QTRY_VERIFY(rig.node("DATA"));
        rig.open("DATA");
        QTRY_COMPARE(rig.window.radCount()->text(), QString("6/6"));
        rig.selectAll(rig.window.radFiles());
        // Fetching all six ends with one completion message and a copied count of 6; the host list
        // then shows them.
        rig.window.RadToHostSelectedClick();
        QTRY_COMPARE(rig.messages.value(0), QString("File transfer completed!| |Finished"));
        QCOMPARE(rig.window.copiedLabel()->text(), QString("6"));
        QTRY_COMPARE(rig.window.hostFiles()->count(), 6);

        rig.window.hostFiles()->item(0)->setSelected(true);
        rig.open("KALTO_R");
        QTRY_COMPARE(QString::fromStdString(rig.window.radiometerDirectory()), QString("C:\\KALTO_R\\"));
        // Sending one host file to the home directory gives a second completion message, and the
        // home listing then holds one file.
        rig.window.HostToRadSelectedClick();
        QTRY_COMPARE(rig.messages.size(), 2);
        QCOMPARE(rig.messages[1], QString("File transfer completed!| |Finished"));
        QTRY_COMPARE(rig.window.radCount()->text(), QString("1/1"));
    }

    void deletingNeedsThePasswordInTheHomeDirectoryOnly() {
        WindowRig rig;
        rig.show();
        QTRY_VERIFY(rig.node("DATA"));
        rig.open("DATA");
        QTRY_COMPARE(rig.window.radCount()->text(), QString("6/6"));
        rig.window.radFiles()->item(0)->setSelected(true);
        rig.window.DeleteRadFilesClick();
        QTRY_COMPARE(rig.messages.value(0),
                     QString("Selected files have been successfully deleted|from Radiometer directory!|Delete"));
        QTRY_COMPARE(rig.window.radCount()->text(), QString("5/5"));
        // Deleting in DATA asks for no password.
        QCOMPARE(rig.passwordsAsked, 0);

        // A file in the home directory.
        rig.sim.host.write(rig.sim.host.path() / "NOTE.TXT", {'n'});
        // The host list is reread so the new file can be selected.
        rig.window.Show_Host_Directory(QString::fromStdString(rig.sim.host.path().string()));
        rig.window.hostFiles()->findItems("NOTE.TXT", Qt::MatchExactly).front()->setSelected(true);
        rig.open("KALTO_R");
        QTRY_COMPARE(QString::fromStdString(rig.window.radiometerDirectory()), QString("C:\\KALTO_R\\"));
        rig.window.HostToRadSelectedClick();
        QTRY_COMPARE(rig.window.radCount()->text(), QString("1/1"));
        rig.messages.clear();

        rig.window.radFiles()->item(0)->setSelected(true);
        rig.password = "wrong";
        // A wrong password gives the mismatch message followed by the refusal, and the window
        // stays unauthorised.
        rig.window.DeleteRadFilesClick();
        QCOMPARE(rig.passwordsAsked, 1);
        QCOMPARE(rig.messages, (QStringList{"The password you entered is not correct!| |Password Mismatch",
                                            "You are not authorized to delete files|from this directory!|Delete"}));
        QVERIFY(!rig.window.authorised());

        rig.messages.clear();
        rig.password = "HALCYONDRIFTER";
        rig.window.radFiles()->item(0)->setSelected(true);
        // The right password deletes the file and authorises the window; passwordsAsked is 2
        // because each attempt prompted once.
        rig.window.DeleteRadFilesClick();
        QTRY_COMPARE(rig.window.radCount()->text(), QString("0/0"));
        QVERIFY(rig.window.authorised());
        QCOMPARE(rig.passwordsAsked, 2);
    }

    void dataTransOpensTheWindowOverTheLanAndExplainsTheSerialLink() {
        QTemporaryDir dir, lockDir;
        TForm1::Options o;
        o.workingDirectory = dir.path().toStdString();
        o.lockDirectory = lockDir.path().toStdString();
        TForm1 form(o);
        installFileTransferWindows(form);
        QStringList messages;
        ModalAnswers::message = [&](const QString& text) { messages << text; };
        // The LAN hook reports down and the serial hook up, so the action explains that transfer
        // needs the LAN and leaves the window hidden. With the LAN up, the same action shows it.
        bool lan = false, serial = true;
        form.hooks().lanLinkUp = [&] { return lan; };
        form.hooks().serialLinkUp = [&] { return serial; };
        form.action(ActionId::DataTrans)->trigger();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("File transfer works over the LAN link only!|"), qPrintable(messages[0]));
        QVERIFY(!form.findChild<TFileTrans*>()->isVisible());
        lan = true;
        serial = false;
        form.action(ActionId::DataTrans)->trigger();
        QVERIFY(form.findChild<TFileTrans*>()->isVisible());
        form.findChild<TFileTrans*>()->close();
        ModalAnswers::message = nullptr;
    }

    void theNameDialogRenamesOrAddsASubDirectory() {
        TRenFile dialog;
        // prepare sets the title, the button text and the entry text for the chosen use.
        dialog.prepare(TRenFile::Use::Rename, "OLD.TXT");
        QCOMPARE(dialog.windowTitle(), QString("Rename Files / Directories"));
        QCOMPARE(dialog.actionButton()->text(), QString("Rename"));
        QCOMPARE(dialog.entry()->text(), QString("OLD.TXT"));
        dialog.prepare(TRenFile::Use::AddDirectory, QString());
        QCOMPARE(dialog.windowTitle(), QString("Add Subdirectory"));
        QCOMPARE(dialog.actionButton()->text(), QString("Add Dir"));
    }

    void aNewSubDirectoryAppearsInTheTree() {
        WindowRig rig;
        rig.show();
        QTRY_VERIFY(rig.node("DATA"));
        // typedName answers the name prompt with NEWDIR. The directory must appear both in the
        // tree and under the simulator's drive C folder.
        TRenFile::typedName = [](TRenFile::Use, const QString&) { return std::optional<QString>("NEWDIR"); };
        rig.window.AddSubDirClick();
        QTRY_VERIFY(rig.node("NEWDIR"));
        QVERIFY(std::filesystem::is_directory(rig.sim.drives() / "C" / "KALTO_R" / "NEWDIR"));
    }
};

QTEST_MAIN(FileTransferWindowTest)
#include "filetransfer_window_test.moc"
