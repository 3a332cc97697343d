/*
 * Lets the user pick binary data files, or a whole directory, and hands them to the background
 * pool for ASCII conversion. The drive box sets the root of the directory tree; the tree's
 * directoryChanged signal sets directory_, and the file list is then re-read under the current
 * type filter. ConvertButClick either starts a directory walk or stores the selected file paths
 * with setFileList before starting the list conversion, closing the dialog first in both cases.
 */
#include "gui/datafiles/tselfilelist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include "gui/datafiles/directory_tree.h"
#include "gui/datafiles/file_filter.h"

namespace kalto {

namespace {
// Alternating description|mask pairs; parseFileFilter turns each pair into a combo entry whose
// item data is the mask that refreshFiles reads.
constexpr const char* kFilter =
    "Brightness Temp. Data (*.BRT)|*.BRT|Liquid Water Files (*.LIW)|*.LIW|Integrated WV (*.IWV)|*.IWV|Trecking BRT "
    "Files (*.TRK)|*.TRK|Housekeeping Files (*HKD)|*.HKD|All Files (*.*)|*.*";
} // namespace

TSelFileList::TSelFileList(TBackThreads& pool, QWidget* parent)
    : QDialog(parent), pool_(pool), drives_(new QComboBox(this)), tree_(new DirectoryTree(this)),
      list_(new QListWidget(this)), filter_(new QComboBox(this)),
      dirOnly_(new QCheckBox("Conv. Dir. (no Sub-Dirs)", this)), dirTree_(new QCheckBox("Conv. Dir. (incl. Sub-Dirs)", this)),
      convert_(new QPushButton("C&onvert", this)), close_(new QPushButton("&Close", this)) {
    // The findText check keeps one entry per root path, so two volumes reporting the same root
    // give a single item.
    setWindowTitle("Select File List");
    // The drive box of this host: the roots of its mounted volumes.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && drives_->findText(volume.rootPath()) < 0) drives_->addItem(volume.rootPath());
    for (const auto& e : parseFileFilter(kFilter)) filter_->addItem(e.description, e.mask);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* grid = new QGridLayout(this);
    grid->addWidget(drives_, 0, 0);
    grid->addWidget(tree_, 1, 0);
    grid->addWidget(list_, 0, 1, 2, 1);
    grid->addWidget(filter_, 2, 1);
    grid->addWidget(dirOnly_, 2, 0);
    grid->addWidget(dirTree_, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(convert_);
    buttons->addWidget(close_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // A new drive only re-roots the tree; the file list changes once the tree reports a directory
    // through directoryChanged.
    connect(drives_, &QComboBox::currentTextChanged, this, [this](const QString& root) { tree_->setRootDirectory(root); });
    connect(tree_, &DirectoryTree::directoryChanged, this, &TSelFileList::showDirectory);
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { refreshFiles(); });
    // Ticking one directory box unticks the other.
    connect(dirOnly_, &QCheckBox::toggled, this, [this](bool on) { if (on) dirTree_->setChecked(false); });
    connect(dirTree_, &QCheckBox::toggled, this, [this](bool on) { if (on) dirOnly_->setChecked(false); });
    connect(convert_, &QPushButton::clicked, this, &TSelFileList::ConvertButClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

// The first showing opens the data directory, on the volume that holds it.
void TSelFileList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // directory_ stays empty until the tree has reported a directory, so later showings keep the
    // directory the user reached.
    if (!directory_.isEmpty()) return;
    const QString data = QString::fromLocal8Bit(pool_.settings().dataDirectory);
    if (data.isEmpty()) return;
    // The drive is selected before openAt, because selecting it re-roots the tree through the
    // currentTextChanged connection and would otherwise replace the opened path.
    const int drive = drives_->findText(QStorageInfo(data).rootPath());
    if (drive >= 0) drives_->setCurrentIndex(drive);
    tree_->openAt(data);
}

void TSelFileList::showDirectory(const QString& directory) {
    directory_ = directory;
    refreshFiles();
}

// The list is emptied even when no directory is known yet, and refilled with the names in
// directory_ that match the selected mask.
void TSelFileList::refreshFiles() {
    list_->clear();
    if (directory_.isEmpty()) return;
    list_->addItems(filesMatching(directory_, filter_->currentData().toString()));
}

void TSelFileList::ConvertButClick() {
    // Directory mode wins over any file selection; dirTree_ decides whether the walk includes
    // subdirectories.
    if (dirOnly_->isChecked() || dirTree_->isChecked()) {
        QString dir = directory_;
        if (dir.isEmpty()) return;
        // The walk gets a trailing separator, e.g. "/data/2020" becomes "/data/2020/".
        if (!dir.endsWith('/')) dir += '/';
        close();
        pool_.Start_Directory_Walk(dir.toLocal8Bit().toStdString(), dirTree_->isChecked());
        return;
    }
    // File mode sends the selected rows in list order as directory_ followed by the item text;
    // setFileList must come before Start_List_Conversion.
    std::vector<std::string> names;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected()) names.push_back((directory_ + list_->item(row)->text()).toLocal8Bit().toStdString());
    pool_.setFileList(std::move(names));
    close();
    pool_.Start_List_Conversion();
}

} // namespace kalto
