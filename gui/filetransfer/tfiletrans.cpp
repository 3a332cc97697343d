/*
 * Shows the host's directories beside the radiometer PC's and moves files between them. Host
 * listings are read directly with QDir, while radiometer views arrive as replies to queued
 * commands, which the listeners registered in the constructor hand to Show_Radiometer_View. Copies
 * run through copy_, and remote deletes, renames and directory creation run on the single remote_
 * thread; startCopy and runRemote each refuse while the other kind of work is busy. Results come
 * back through post, which drops them once alive_ is false. radDir_, set by each radiometer view,
 * is the source or target of most actions.
 */
#include "gui/filetransfer/tfiletrans.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/ui_bridge.h"
#include "filetransfer/change_rights.h"
#include "filetransfer/directory_lines.h"
#include "filetransfer/remote_names.h"
#include "fileio/files.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/filetransfer/trenfile.h"
#include "gui/netadmin/passwords/tpassword.h"
#include "gui/link/window_room.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"

namespace kalto {

namespace ft = filetransfer;

namespace {
// Prefix for the routine name passed to Files calls, e.g. "FileTrans -->
// TFileTrans::DeleteHostFilesClick".
constexpr const char* kRoutine = "FileTrans --> TFileTrans::";
constexpr const char* kNoLink =
    "Not connected to Radiometer PC!|Cannot update the Radiometer PC's directory / file list.|No Connection";
// Level handed to TPassword::check_password when checkRemoteChange asks for a password.
constexpr int kAdministratorLevel = 2;

struct FilterEntry {
    const char* caption;
    const char* mask;
};
// The mask is stored as item data and handed to ft::fileLines when a radiometer view is shown.
constexpr FilterEntry kRadFilters[] = {{"All Files (*.*)", "*.*"}, {"C++ Source Code Files (*.CPP)", "*.CPP"}};

// Both conversions use the local 8-bit encoding, so names shown in the widgets map back to the
// same std::string bytes the link uses.
QString q(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }
std::string local(const QString& s) { return s.toLocal8Bit().toStdString(); }

// Using the parent as connection context means Qt drops the click handler once the parent is
// destroyed.
QPushButton* button(const char* text, QWidget* parent, std::function<void()> click) {
    auto* b = new QPushButton(text, parent);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(click));
    return b;
}
}

TFileTrans::TFileTrans(EthernetCom& com, Files& files, ft::LanFileLink& link, UiBridge& bridge,
                       const QString& hostDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), com_(com), files_(files), link_(link), bridge_(bridge), copy_(link),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    keepInsideScreen(this);
    setWindowTitle("File Transfer");
    auto* sides = new QHBoxLayout;
    sides->addWidget(buildHostSide(), 1);
    sides->addWidget(buildCopyButtons());
    sides->addWidget(buildRadiometerSide(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addWidget(buildProgress());
    buildMenus();

    // WindowShortcut makes Ctrl+C cancel the running copy while any widget of this window has
    // focus.
    auto* cancel = new QAction("Cancel", this);
    cancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    cancel->setShortcutContext(Qt::WindowShortcut);
    connect(cancel, &QAction::triggered, this, [this] { CancelCopy(); });
    addAction(cancel);

    // Each listener captures the shared flag by value, so after the destructor clears it, replies
    // are ignored instead of reaching a destroyed window.
    const auto alive = alive_;
    com_.addReplyListener(GET_RAD_HOMEDIR, [this, alive](uint8_t, const Reply& r) {
        if (*alive) homeDir_ = std::get<HomeDirectoryReply>(r).path;
    });
    // Both the drive request and the directory change answer with a DirectoryViewReply, so they
    // share one display path.
    for (uint8_t code : {SEND_CURR_DIR_TREE, CHANGE_CURR_DIR_TREE})
        com_.addReplyListener(code, [this, alive](uint8_t, const Reply& r) {
            if (*alive) Show_Radiometer_View(std::get<DirectoryViewReply>(r));
        });
    // A directory that does not exist leaves the host lists empty, because Show_Host_Directory
    // returns early.
    Show_Host_Directory(hostDirectory);
}

// Clearing alive_ first makes pending posts and listeners skip, and cancelling lets the copy
// thread wind down before the wait below.
TFileTrans::~TFileTrans() {
    *alive_ = false;
    copy_.cancel();
    // The workers may wait for a reply whose display step needs this thread: keep it
    // serving them until they have ended.
    while (copy_.running() || remoteBusy_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Joining is only done after both workers reported completion, so neither join blocks the loop
    // above.
    copy_.join();
    if (remote_.joinable()) remote_.join();
}

QWidget* TFileTrans::buildHostSide() {
    auto* box = new QGroupBox("This PC (Host)", this);
    hostDrive_ = new QComboBox(box);
    for (const QFileInfo& drive : QDir::drives()) hostDrive_->addItem(drive.absoluteFilePath());
    hostDirs_ = new QListWidget(box);
    hostFiles_ = new QListWidget(box);
    hostFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* filter = new QComboBox(box);
    filter->addItem("All Files (*.*)", QString("*.*"));
    hostCount_ = new QLabel("0", box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(hostDrive_, 0, 0, 1, 2);
    grid->addWidget(hostDirs_, 1, 0, 1, 2);
    grid->addWidget(hostFiles_, 2, 0, 1, 2);
    grid->addWidget(filter, 3, 0, 1, 2);
    grid->addWidget(new QLabel("Number of  files:", box), 4, 0);
    grid->addWidget(hostCount_, 4, 1);
    connect(hostDrive_, &QComboBox::activated, this, [this](int) { Show_Host_Directory(hostDrive_->currentText()); });
    // The entry is resolved against hostDir_ and cleaned, so ".." climbs a level: "/data/run" with
    // ".." gives "/data".
    connect(hostDirs_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        Show_Host_Directory(QDir::cleanPath(QDir(hostDir_).absoluteFilePath(item->text())));
    });
    return box;
}

QWidget* TFileTrans::buildRadiometerSide() {
    auto* box = new QGroupBox("Radiometer PC (Embedded)", this);
    radDrives_ = new QComboBox(box);
    radTree_ = new QTreeWidget(box);
    radTree_->setHeaderHidden(true);
    radFilter_ = new QComboBox(box);
    for (const auto& f : kRadFilters) radFilter_->addItem(f.caption, QString(f.mask));
    radFiles_ = new QListWidget(box);
    radFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    radFiles_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    radCount_ = new QLabel("0/0", box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Drives", box), 0, 0);
    grid->addWidget(radDrives_, 0, 1);
    grid->addWidget(radTree_, 1, 0, 1, 2);
    grid->addWidget(radFilter_, 2, 0, 1, 2);
    grid->addWidget(radFiles_, 3, 0, 1, 2);
    grid->addWidget(new QLabel("Number of  files:", box), 4, 0);
    grid->addWidget(radCount_, 4, 1);
    connect(radDrives_, &QComboBox::activated, this, [this](int index) { requestDrive(index); });
    // Each tree item carries its full remote path in Qt::UserRole, so a click requests that
    // directory directly.
    connect(radTree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        requestDirectory(local(item->data(0, Qt::UserRole).toString()));
    });
    // Re-requesting the current directory makes Show_Radiometer_View rebuild the file lines under
    // the newly chosen mask.
    connect(radFilter_, &QComboBox::activated, this, [this](int) {
        if (!radDir_.empty()) requestDirectory(radDir_);
    });
    return box;
}

QWidget* TFileTrans::buildCopyButtons() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    auto* toRad = new QGroupBox("Host  >>  Radiometer", panel);
    auto* a = new QVBoxLayout(toRad);
    a->addWidget(button("Copy Selected Files", toRad, [this] { HostToRadSelectedClick(); }));
    a->addWidget(button("Copy Directory", toRad, [this] { HostToRadDirClick(false); }));
    a->addWidget(button("Copy Directory (Incl. Subs)", toRad, [this] { HostToRadDirClick(true); }));
    auto* toHost = new QGroupBox("Radiometer  >>  Host", panel);
    auto* b = new QVBoxLayout(toHost);
    b->addWidget(button("Copy Selected Files", toHost, [this] { RadToHostSelectedClick(); }));
    b->addWidget(button("Copy Directory", toHost, [this] { RadToHostDirClick(false); }));
    b->addWidget(button("Copy Directory (Incl. Subs)", toHost, [this] { RadToHostDirClick(true); }));
    column->addWidget(toRad);
    column->addWidget(toHost);
    column->addStretch();
    column->addWidget(button("Close", panel, [this] { close(); }));
    return panel;
}

QWidget* TFileTrans::buildProgress() {
    auto* box = new QGroupBox(this);
    copied_ = new QLabel("0", box);
    bytes_ = new QLabel("0", box);
    fileNumber_ = new QLabel(box);
    from_ = new QLabel(box);
    to_ = new QLabel(box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel("Number of copied files:", box), 0, 0);
    grid->addWidget(copied_, 0, 1);
    grid->addWidget(new QLabel("Bytes:", box), 0, 2);
    grid->addWidget(bytes_, 0, 3);
    grid->addWidget(fileNumber_, 0, 4);
    grid->addWidget(new QLabel("<CTRL+C>: CANCEL", box), 0, 5);
    grid->addWidget(from_, 1, 0, 1, 6);
    grid->addWidget(to_, 2, 0, 1, 6);
    return box;
}

// Each entry becomes a QAction on its owner widget; with ActionsContextMenu the owner's
// right-click menu lists these actions, and the member pointer is called on this.
void TFileTrans::buildMenus() {
    struct MenuEntry {
        QWidget* owner;
        const char* text;
        void (TFileTrans::*click)();
    };
    const MenuEntry entries[] = {
        {hostFiles_, "Delete Selected Host Files", &TFileTrans::DeleteHostFilesClick},
        {hostFiles_, "Rename Host File", &TFileTrans::RenameHostFileClick},
        {radFiles_, "Delete Selected Radiometer PC Files", &TFileTrans::DeleteRadFilesClick},
        {radFiles_, "Rename Radiometer PC File", &TFileTrans::RenameRadFileClick},
        {radTree_, "Create Sub-Directory", &TFileTrans::AddSubDirClick},
        {radTree_, "Rename Directory", &TFileTrans::RenameDirClick},
        {radTree_, "Delete Directory", &TFileTrans::DeleteDirClick},
    };
    for (const auto& e : entries) {
        e.owner->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto* action = new QAction(e.text, e.owner);
        connect(action, &QAction::triggered, this, [this, click = e.click] { (this->*click)(); });
        e.owner->addAction(action);
    }
}

void TFileTrans::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing drops an earlier password authorisation, so a change that needs a password asks
    // again.
    authorised_ = false;
    radDrives_->clear();
    auto drives = com_.snapshot().model.driveNames;
    // When the link's model names no drives, two fixed drive names are offered.
    if (drives.empty()) drives = {"C:\\", "D:\\"};
    for (const auto& d : drives) radDrives_->addItem(q(d));
    // Without a link only the drive box is filled; otherwise the home directory is asked for and
    // the first drive's view is requested.
    if (!com_.linkUp()) return;
    com_.Queue_Command(GET_RAD_HOMEDIR);
    requestDrive(0);
}

bool TFileTrans::requireLink() {
    if (com_.linkUp()) return true;
    TOKMess::PMess(kNoLink, this);
    return false;
}

void TFileTrans::requestDrive(int index) {
    if (!requireLink()) return;
    // The arguments are set before the command is queued so the command carries them; a
    // currentIndex of -1 is clamped to drive 0.
    com_.editArguments([&](CommandArguments& a) { a.driveIndex = static_cast<uint8_t>(std::max(index, 0)); });
    com_.Queue_Command(SEND_CURR_DIR_TREE);
}

void TFileTrans::requestDirectory(const std::string& dir) {
    if (!requireLink()) return;
    com_.editArguments([&](CommandArguments& a) { a.changeDirectory = dir; });
    com_.Queue_Command(CHANGE_CURR_DIR_TREE);
}

// A missing directory leaves hostDir_ and both lists unchanged.
void TFileTrans::Show_Host_Directory(const QString& dir) {
    QDir d(dir);
    if (!d.exists()) return;
    hostDir_ = d.absolutePath();
    hostDirs_->clear();
    // NoDot still keeps "..", which gives the double-click handler a way upward.
    hostDirs_->addItems(d.entryList(QDir::Dirs | QDir::NoDot, QDir::Name));
    hostFiles_->clear();
    // Hidden files are listed too, and the count label follows the file list.
    hostFiles_->addItems(d.entryList(QDir::Files | QDir::Hidden, QDir::Name));
    hostCount_->setText(QString::number(hostFiles_->count()));
}

// lastView_ keeps the whole reply; the tree, radDir_, the file lines and radNames_ are all rebuilt
// from it.
void TFileTrans::Show_Radiometer_View(const DirectoryViewReply& view) {
    lastView_ = view;
    radTree_->clear();
    // chain[d] holds the last recorded item at depth d; a node at depth d is hung under chain[d -
    // 1], and nodes with folder false are recorded there and the last of them becomes current.
    std::vector<QTreeWidgetItem*> chain;
    QTreeWidgetItem* current = nullptr;
    for (const auto& node : ft::treeNodes(view)) {
        QTreeWidgetItem* parent = node.depth == 0 ? nullptr : chain[static_cast<size_t>(node.depth) - 1];
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(radTree_);
        item->setText(0, q(node.caption));
        item->setData(0, Qt::UserRole, q(node.path));
        if (node.folder) {
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
        } else {
            chain.resize(static_cast<size_t>(node.depth) + 1);
            chain[static_cast<size_t>(node.depth)] = item;
            current = item;
        }
    }
    radTree_->expandAll();
    if (current) radTree_->setCurrentItem(current);
    // With no current item, the reply's own currentPath becomes radDir_.
    radDir_ = current ? local(current->data(0, Qt::UserRole).toString()) : view.currentPath;
    const auto lines = ft::fileLines(view, local(radFilter_->currentData().toString()));
    radFiles_->clear();
    for (const auto& line : lines.lines) radFiles_->addItem(q(line));
    // radNames_ is parallel to the rows of radFiles_, so row i maps to radNames_[i].
    radNames_ = lines.names;
    radCount_->setText(q(lines.countText));
}

std::vector<std::string> TFileTrans::selectedRadNames() const {
    std::vector<std::string> out;
    // Selected rows with no matching entry in radNames_ are skipped.
    for (int i = 0; i < radFiles_->count(); ++i)
        if (radFiles_->item(i)->isSelected() && i < static_cast<int>(radNames_.size()))
            out.push_back(radNames_[static_cast<size_t>(i)]);
    return out;
}

std::vector<std::string> TFileTrans::selectedHostPaths() const {
    std::vector<std::string> out;
    for (int i = 0; i < hostFiles_->count(); ++i)
        if (hostFiles_->item(i)->isSelected()) out.push_back(local(QDir(hostDir_).filePath(hostFiles_->item(i)->text())));
    return out;
}

void TFileTrans::post(std::function<void()> step) {
    // The flag is captured, not this, so a step queued before destruction checks it before
    // touching the window.
    bridge_.post([alive = alive_, step = std::move(step)] {
        if (*alive) step();
    });
}

bool TFileTrans::runRemote(std::function<void()> work) {
    // exchange claims the busy flag atomically, so two clicks cannot both start work; when false
    // is returned the work is dropped.
    if (copy_.running() || remoteBusy_.exchange(true)) return false;
    // The previous worker has already cleared remoteBusy_, so this join returns promptly and the
    // thread object can be reassigned, which std::thread allows only when not joinable.
    if (remote_.joinable()) remote_.join();
    remote_ = std::thread([this, work = std::move(work)] {
        work();
        remoteBusy_ = false;
    });
    return true;
}

// --- copies ---

void TFileTrans::startCopy(std::function<ft::CopyPlan()> plan, bool toRadiometer) {
    // A copy does not start while a remote delete, rename or directory change runs.
    if (remoteBusy_) return;
    copied_->setText("0");
    bytes_->setText("0");
    // copy_ receives a function that builds the plan rather than a finished plan; the progress and
    // summary callbacks reach the labels only through post.
    copy_.start(
        std::move(plan), [this, toRadiometer](const ft::CopyProgress& p) { post([=, this] { showProgress(p, toRadiometer); }); },
        [this, toRadiometer](const ft::CopySummary& s) { post([=, this] { copyFinished(s, toRadiometer); }); });
}

void TFileTrans::showProgress(const ft::CopyProgress& p, bool toRadiometer) {
    const QString host = "Host: " + q(p.hostPath);
    const QString rad = "Rad.: " + q(p.remoteName);
    // The direction decides which side fills the From and To lines.
    from_->setText(toRadiometer ? host : rad);
    to_->setText(toRadiometer ? rad : host);
    fileNumber_->setText(QString::asprintf("%d / %d", p.fileNumber, p.fileCount));
    copied_->setText(QString::number(p.copied));
    bytes_->setText(q(ft::groupedSize(p.bytes)));
}

void TFileTrans::copyFinished(const ft::CopySummary& summary, bool toRadiometer) {
    copied_->setText(QString::number(summary.copied));
    bytes_->setText(q(ft::groupedSize(summary.bytes)));
    // Only the side that received files is refreshed; the radiometer side needs the link for that.
    if (toRadiometer && com_.linkUp()) requestDirectory(radDir_);
    if (!toRadiometer) Show_Host_Directory(hostDir_);
    TOKMess::PMess(q(ft::summaryMessage(summary)), this);
}

void TFileTrans::HostToRadSelectedClick() {
    const auto paths = selectedHostPaths();
    if (paths.empty()) return TOKMess::PMess("No files selected from Host directory!| |No Selection", this);
    if (!requireLink()) return;
    std::vector<std::filesystem::path> files(paths.begin(), paths.end());
    // radDir_ is captured at click time, so browsing during the copy does not change the target.
    startCopy([files, dir = radDir_] { return ft::planUploadFiles(files, dir); }, true);
}

void TFileTrans::HostToRadDirClick(bool withSubDirectories) {
    if (!requireLink()) return;
    startCopy([host = std::filesystem::path(local(hostDir_)), dir = radDir_, withSubDirectories] {
        return ft::planUploadDirectory(host, dir, withSubDirectories);
    }, true);
}

void TFileTrans::RadToHostSelectedClick() {
    const auto names = selectedRadNames();
    if (names.empty()) return TOKMess::PMess("No files selected from Radiometer PC directory!| |No Selection", this);
    if (!requireLink()) return;
    // Both directories are captured now, so the copy keeps its source and target even if the user
    // browses away.
    startCopy([names, dir = radDir_, host = std::filesystem::path(local(hostDir_))] {
        return ft::planFetchFiles(names, dir, host);
    }, false);
}

void TFileTrans::RadToHostDirClick(bool withSubDirectories) {
    // The source is the tree's current item, not radDir_.
    if (!radTree_->currentItem())
        return TOKMess::PMess("Please select directory on Radiometer PC first!| |No Selection", this);
    if (!requireLink()) return;
    const std::string selected = local(radTree_->currentItem()->data(0, Qt::UserRole).toString());
    startCopy([this, selected, withSubDirectories, host = std::filesystem::path(local(hostDir_))] {
        const auto listing = link_.listFiles(selected, withSubDirectories);
        // A failed listing yields a plan holding only a refusal, so the summary message still
        // reports the directory.
        if (!listing) {
            ft::CopyPlan failed;
            failed.direction = ft::CopyDirection::ToHost;
            failed.refused.push_back("No file list from the radiometer for " + selected);
            return failed;
        }
        return ft::planFetchListing(*listing, selected, host);
    }, false);
}

// --- deleting and renaming ---

void TFileTrans::DeleteHostFilesClick() {
    const auto paths = selectedHostPaths();
    if (paths.empty()) return;
    // Files are deleted only after the user confirms, then the list is re-read.
    if (!TYesNoDialog::decide("Confirm to delete selected files?| |Confirmation", this)) return;
    for (const auto& p : paths) files_.Delete_File(std::string(kRoutine) + "DeleteHostFilesClick", p);
    Show_Host_Directory(hostDir_);
    TOKMess::PMess("Selected files have been successfully deleted|from Host directory!|Delete", this);
}

void TFileTrans::RenameHostFileClick() {
    const auto paths = selectedHostPaths();
    if (paths.size() != 1) return TOKMess::PMess("Please select exactly one file to rename!| |Rename File", this);
    const QString old = hostFiles_->selectedItems().front()->text();
    const auto name = TRenFile::askName(TRenFile::Use::Rename, old, this);
    // A cancelled dialog, an empty name or the unchanged name leaves the file alone.
    if (!name || name->isEmpty() || *name == old) return;
    files_.Move_File(paths.front(), local(QDir(hostDir_).filePath(*name)), std::string(kRoutine) + "RenameHostFileClick",
                     false);
    Show_Host_Directory(hostDir_);
}

// checkRemoteChange decides from the block state, radDir_, homeDir_ and authorised_; a correct
// password sets authorised_ until the next showing.
bool TFileTrans::mayChangeRadFiles(const QString& refusal) {
    switch (ft::checkRemoteChange(com_.clientBlocked(), radDir_, homeDir_, authorised_)) {
    case ft::ChangeCheck::Allowed: return true;
    case ft::ChangeCheck::NoAccess:
        TOKMess::PMess("This PC does not have access rights on Host PC!| |No Access", this);
        return false;
    case ft::ChangeCheck::NeedsPassword: break;
    }
    if (TPassword::check_password(kAdministratorLevel, this)) {
        authorised_ = true;
        return true;
    }
    TOKMess::PMess("The password you entered is not correct!| |Password Mismatch", this);
    // After a wrong password both the mismatch and the action-specific refusal are shown.
    TOKMess::PMess(refusal, this);
    return false;
}

void TFileTrans::DeleteRadFilesClick() {
    if (!requireLink()) return;
    if (com_.clientBlocked()) return TOKMess::PMess("This PC does not have access rights on Host PC!| |No Access", this);
    const auto names = selectedRadNames();
    if (names.empty()) return TOKMess::PMess("No files selected from Radiometer PC directory!| |No Selection", this);
    if (!TYesNoDialog::decide("Confirm to delete selected files?| |Confirmation", this)) return;
    if (!mayChangeRadFiles("You are not authorized to delete files|from this directory!|Delete")) return;
    // The names and radDir_ are copied into the worker, which deletes each joined remote path and
    // then calls changeDirectory with the same directory.
    runRemote([this, names, dir = radDir_] {
        for (const auto& n : names)
            link_.run(DEL_RAD_FILE, [&](CommandArguments& a) { a.deleteFile = ft::joinRemote(dir, n); });
        link_.changeDirectory(dir);
        post([this] { TOKMess::PMess("Selected files have been successfully deleted|from Radiometer directory!|Delete", this); });
    });
}

void TFileTrans::RenameRadFileClick() {
    if (!requireLink()) return;
    if (com_.clientBlocked()) return TOKMess::PMess("This PC does not have access rights on Host PC!| |No Access", this);
    const auto names = selectedRadNames();
    if (names.size() != 1) return TOKMess::PMess("Please select exactly one file to rename!| |Rename File", this);
    // Permission is checked before the new name is asked for, so a refused user is never prompted.
    if (!mayChangeRadFiles("You are not authorized to rename the file!| |Rename")) return;
    const auto name = TRenFile::askName(TRenFile::Use::Rename, q(names.front()), this);
    if (!name || name->isEmpty()) return;
    // The new name is joined to radDir_ like the old one, so the rename stays within the same
    // directory.
    runRemote([this, old = ft::joinRemote(radDir_, names.front()), renamed = ft::joinRemote(radDir_, local(*name)),
               dir = radDir_] {
        link_.run(REN_RAD_FILE, [&](CommandArguments& a) { a.renameFile = {old, renamed}; });
        link_.changeDirectory(dir);
        post([this] { TOKMess::PMess("Selected file successfully renamed|on Radiometer PC directory!|Rename", this); });
    });
}

void TFileTrans::AddSubDirClick() {
    if (!requireLink()) return;
    const auto name = TRenFile::askName(TRenFile::Use::AddDirectory, QString(), this);
    if (!name || name->isEmpty()) return;
    // After the directory is created, the view of the drive selected now is requested, with -1
    // clamped to drive 0.
    runRemote([this, parent = radDir_, sub = local(*name), drive = radDrives_->currentIndex()] {
        link_.run(ADD_SUB_DIR, [&](CommandArguments& a) { a.addSubDirectory = {parent, sub}; });
        link_.driveView(static_cast<uint8_t>(std::max(drive, 0)));
    });
}

void TFileTrans::RenameDirClick() {
    if (!requireLink() || !radTree_->currentItem()) return;
    const std::string old = local(radTree_->currentItem()->data(0, Qt::UserRole).toString());
    // Fewer than two parts means the path is only a drive; otherwise the last part is replaced and
    // the parts rejoined, e.g. parts a, b, c become joinRemote(joinRemote(a, b), new).
    auto parts = ft::splitRemotePath(old);
    if (parts.size() < 2) return; // a drive keeps its name
    const auto name = TRenFile::askName(TRenFile::Use::Rename, q(parts.back()), this);
    if (!name || name->isEmpty()) return;
    parts.back() = local(*name);
    std::string renamed;
    for (const auto& p : parts) renamed = renamed.empty() ? p : ft::joinRemote(renamed, p);
    runRemote([this, old, renamed, drive = radDrives_->currentIndex()] {
        link_.run(REN_RAD_DIR, [&](CommandArguments& a) { a.renameDirectory = {old, renamed}; });
        link_.driveView(static_cast<uint8_t>(std::max(drive, 0)));
    });
}

void TFileTrans::DeleteDirClick() {
    if (!requireLink() || !radTree_->currentItem()) return;
    if (!TYesNoDialog::decide("Confirm to delete selected directory (including all sub-directories)?| |Confirmation", this))
        return;
    // The directory path is read from the tree at click time, before the worker starts.
    runRemote([this, dir = local(radTree_->currentItem()->data(0, Qt::UserRole).toString()),
               drive = radDrives_->currentIndex()] {
        link_.run(DEL_RADAR_DIR, [&](CommandArguments& a) { a.deleteDirectory = dir; });
        link_.driveView(static_cast<uint8_t>(std::max(drive, 0)));
    });
}

} // namespace kalto
