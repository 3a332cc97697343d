// The "MDF + MBF Storage" page: directory and file lists, the MDF list with its hidden
// twin, drag and drop, the trash and the store and load buttons.
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/measdef/drop_targets.h"
#include "gui/measdef/tmeasdef.h"

namespace kalto {

QWidget* TMeasDef::buildStoragePage() {
    auto* page = new QWidget(this);
    // The grid has three columns. The browser spans rows 0 to 2 of column 0, the MDF list and
    // trash span column 1, and the name fields and buttons sit in column 2.
    auto* grid = new QGridLayout(page);

    driveBox_ = new QComboBox(page);
    driveBox_->setObjectName("BatchDriveCB");
    // One entry is added for each root that QDir::drives reports. Activating an entry moves the
    // browser to that root.
    for (const QFileInfo& drive : QDir::drives()) driveBox_->addItem(drive.absolutePath());
    connect(driveBox_, &QComboBox::activated, this, [this] { BatchDriveCBChange(); });
    dirLabel_ = label("", "DirLabel");
    dirList_ = list("BatchDirLB");
    dirList_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(dirList_, &QListWidget::itemDoubleClicked, this, [this] { BatchDirLBDblClick(); });
    fileList_ = list("BatchFileLB");
    fileList_->setDragEnabled(true);
    // The file list only starts drags and never accepts drops.
    fileList_->setDragDropMode(QAbstractItemView::DragOnly);
    auto* filter = new QComboBox(page);
    filter->setObjectName("BatchFilterCB");
    filter->addItem("MDFs (*.MDF)");
    auto* browse = new QVBoxLayout;
    browse->addWidget(driveBox_);
    browse->addWidget(dirLabel_);
    browse->addWidget(dirList_);
    browse->addWidget(fileList_);
    browse->addWidget(filter);
    grid->addLayout(browse, 0, 0, 3, 1);

    mdfList_ = new DropList(page);
    mdfList_->setObjectName("BatchFileLB2");
    // The MDF list accepts drops from the file list, which add files, and from itself, which
    // reorder entries. BatchFileLB2DragDrop tells the two apart by their source.
    mdfList_->setDropSources({fileList_, mdfList_});
    mdfList_->setDropHandler([this](QWidget* source, int row) { BatchFileLB2DragDrop(source, row); });
    hiddenList_ = list("InvisibleLB");
    hiddenList_->setVisible(false);
    trash_ = new DropLabel(page);
    trash_->setObjectName("Trash");
    trash_->setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(48, 48));
    trash_->setToolTip("Trash");
    // The trash accepts only entries dragged out of the MDF list.
    trash_->setDropSource(mdfList_);
    trash_->setDropHandler([this](QWidget* source, int) { TrashDragDrop(source); });
    auto* batch = new QVBoxLayout;
    batch->addWidget(label("MDF List (100 MDFs max):"));
    batch->addWidget(mdfList_);
    batch->addWidget(hiddenList_);
    batch->addWidget(label("Please Drag and Drop Items to the MDF List!"));
    batch->addWidget(trash_);
    grid->addLayout(batch, 0, 1, 3, 1);

    auto* names = new QFormLayout;
    for (const char* name : {"BatchRepFac", "BatchFileName", "MDFFileName"}) addRow(names, entry(name));
    grid->addLayout(names, 0, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(button("StoreMDFBut", "Store Para&meter File (MDF)", &TMeasDef::StoreMDFButClick));
    buttons->addWidget(button("LoadMDFBut", "Load Parameter F&ile (MDF)", &TMeasDef::LoadMDFButClick));
    buttons->addWidget(button("StoreASCIIBut", "Store MDF (ASCII Version)", &TMeasDef::StoreASCIIButClick));
    buttons->addWidget(button("SaveBatchBut", "Save Batch File", &TMeasDef::SaveBatchButClick));
    buttons->addWidget(button("LoadBatchBut", "Load Batch File", &TMeasDef::LoadBatchButClick));
    buttons->addStretch();
    grid->addLayout(buttons, 1, 2);
    return page;
}

void TMeasDef::setMdfDirectory(const QString& directory) {
    QString path = QDir::cleanPath(directory);
    // An empty path, for example from a drive with empty text, falls back to the process's current
    // directory.
    if (path.isEmpty()) path = QDir::currentPath();
    directory_ = path;
    fillDirectoryLists();
}

void TMeasDef::fillDirectoryLists() {
    dirLabel_->setText(directory_);
    const QDir dir(directory_);
    dirList_->clear();
    // ".." is offered everywhere except at a root so the user can climb. For example, "C:/data"
    // joined with ".." becomes "C:/data/..", which cleanPath turns into "C:/".
    if (!dir.isRoot()) dirList_->addItem("..");
    dirList_->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name));
    fileList_->clear();
    fileList_->addItems(dir.entryList({"*.MDF"}, QDir::Files, QDir::Name));
}

void TMeasDef::BatchDirLBDblClick() {
    // The selected row is used rather than the clicked item, and nothing happens when no row is
    // selected.
    const auto row = firstSelectedRow(dirList_);
    if (!row) return;
    setMdfDirectory(QDir(directory_).absoluteFilePath(dirList_->item(*row)->text()));
}

void TMeasDef::BatchDriveCBChange() { setMdfDirectory(driveBox_->currentText()); }

// row is the drop position in the MDF list. Drops from any other source are ignored, although
// collect has already run.
void TMeasDef::BatchFileLB2DragDrop(QWidget* source, int row) {
    collect();
    if (source == fileList_) {
        std::vector<std::string> names;
        for (int r : selectedRows(fileList_)) names.push_back(fileList_->item(r)->text().toStdString());
        // Every selected file name is passed along with the current directory, and
        // check_MDF_Version is supplied as the check for each full path.
        const DropOutcome drop = dropFilesOnBatchList(state_.batch, directory_.toStdString(), names, row,
                                                      [this](const std::string& path) {
                                                          return check_MDF_Version(QString::fromStdString(path));
                                                      });
        display();
        // Each message of the drop is shown only after the lists have been redrawn.
        for (const std::string& text : drop.messages) message(text);
    } else if (source == mdfList_) {
        moveBatchEntries(state_.batch, selectedRows(mdfList_), row);
        display();
    }
}

void TMeasDef::TrashDragDrop(QWidget* source) {
    // The source is checked before collect runs, so a foreign drop changes nothing.
    if (source != mdfList_) return;
    collect();
    removeBatchEntries(state_.batch, selectedRows(mdfList_));
    display();
}

} // namespace kalto
