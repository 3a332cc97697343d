/*
 * Drives the concatenation dialog, where a directory tree and a filtered file list feed two kinds
 * of runs. A manual join of the selected files runs on join_, a std::thread started by
 * Button1Click. Its progress and result return through bridge_ posts guarded by a QPointer to the
 * dialog, ending in joinDone, which joins the thread. The daily run is run_, a TConcatMultiFiles
 * started by DailyButClick. It reports through ui_, whose handlers fill the kind label and
 * progress bar and close the dialog when it finishes. joinRunning_ and running_ allow one run of
 * each kind at a time.
 */
#include "gui/datafiles/tconcatfil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <pthread.h>
#include "common/operator_message.h"
#include "common/ui_bridge.h"
#include "datafiles/concatenation.h"
#include "gui/app/tokmess.h"
#include "gui/app/tyesnodialog.h"
#include "gui/datafiles/directory_tree.h"
#include "gui/datafiles/file_filter.h"
#include "gui/datafiles/qt_background_ui.h"

namespace kalto {

namespace {
// Descriptions and masks alternate, separated by '|'.
constexpr const char* kTypeFilter =
    "Brightness Temp.              (*.BRT)|*.BRT|Sun Tracking TBs              (*.TRK)|*.TRK|Integrated Water Vapour "
    "(*.IWV)|*.IWV|Liquid Water                     (*.LIW)|*.LIW|Housekeeping Data          (*.HKD)|*.HKD|All Files "
    "(*.*)|*.*";
// joinDone compares the message with this text exactly; any other message counts as a failure.
constexpr const char* kSuccess = "Concatenated file successfully stored to disk!| |File Storage";
} // namespace

TConcatFil::TConcatFil(Files& files, TBackThreads& pool, UiBridge& ui, QWidget* parent)
    : QDialog(parent), files_(files), pool_(pool), bridge_(ui), tree_(new DirectoryTree(this)), filter_(new QComboBox(this)),
      list_(new QListWidget(this)), deleteHourly_(new QCheckBox("Delete hourly files", this)),
      subDirs_(new QCheckBox("Concat Dir. (incl. Sub-Dirs)", this)), progress_(new QProgressBar(this)),
      kind_(new QLabel(this)), generate_(new QPushButton("Generate Concatenated File", this)),
      daily_(new QPushButton("Concatenate Daily Files", this)), terminate_(new QPushButton("Terminate Concatenation", this)),
      close_(new QPushButton("&Close", this)) {
    setWindowTitle("Concatenate Data Files");
    // The mask is stored as item data, which refreshFiles reads back through currentData.
    for (const auto& e : parseFileFilter(kTypeFilter)) filter_->addItem(e.description, e.mask);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    kind_->setFrameShape(QFrame::Panel);
    kind_->setMinimumWidth(60);
    // The button stays disabled except while a daily run is active.
    terminate_->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(tree_, 0, 0);
    grid->addWidget(list_, 0, 1);
    grid->addWidget(filter_, 1, 1);
    grid->addWidget(deleteHourly_, 1, 0);
    grid->addWidget(subDirs_, 2, 0);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(kind_);
    progressRow->addWidget(progress_);
    grid->addLayout(progressRow, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {generate_, daily_, terminate_, close_}) buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The default opens a save dialog in the directory currently shown.
    chooseTarget = [this] { return QFileDialog::getSaveFileName(this, "Concatenated File", directory_); };
    connect(tree_, &DirectoryTree::directoryChanged, this, &TConcatFil::showDirectory);
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { refreshFiles(); });
    // The option reaches the pool at once; DailyButClick sends it again before starting.
    connect(deleteHourly_, &QCheckBox::toggled, this, [this](bool on) { pool_.setDialogDeleteHourly(on); });
    connect(generate_, &QPushButton::clicked, this, &TConcatFil::Button1Click);
    connect(daily_, &QPushButton::clicked, this, &TConcatFil::DailyButClick);
    connect(terminate_, &QPushButton::clicked, this, &TConcatFil::TerminateButClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    QtBackgroundUi::Handlers h;
    h.concatKind = [this](const std::string& kind) { kind_->setText(QString::fromStdString(kind)); };
    h.concatProgress = [this](int position, int maximum) {
        progress_->setMaximum(maximum);
        progress_->setValue(position);
    };
    h.concatFinished = [this] { dailyRunFinished(); };
    // The dialog is the context, so handler calls queued after it is destroyed do nothing.
    ui_ = std::make_unique<QtBackgroundUi>(this, std::move(h));
    run_ = std::make_unique<TConcatMultiFiles>(pool_, files_);
}

TConcatFil::~TConcatFil() {
    // The run's last calls are posted to this window; it ends before the window goes.
    run_->terminate();
    run_->wait();
    // The join never waits for this thread, so it can be waited for here; its display
    // steps that are still queued find the window gone and do nothing.
    if (join_.joinable()) join_.join();
}

// The first showing opens the data directory.
void TConcatFil::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (directory_.isEmpty()) tree_->openAt(QString::fromLocal8Bit(pool_.settings().dataDirectory));
}

void TConcatFil::showDirectory(const QString& directory) {
    directory_ = directory;
    refreshFiles();
}

void TConcatFil::refreshFiles() {
    list_->clear();
    // Nothing is listed until a directory has been chosen.
    if (directory_.isEmpty()) return;
    list_->addItems(filesMatching(directory_, filter_->currentData().toString()));
}

void TConcatFil::Button1Click() {
    if (joinRunning_) return;
    const QString target = chooseTarget ? chooseTarget() : QString();
    if (target.isEmpty()) return;
    std::vector<std::string> selected;
    // Only selected rows are joined, in list order.
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected()) selected.push_back((directory_ + list_->item(row)->text()).toLocal8Bit().toStdString());
    // One progress step per file, so an empty selection gives a bar with maximum 0.
    progress_->setMaximum(int(selected.size()));
    progress_->setValue(0);
    joinRunning_ = true;
    generate_->setEnabled(false);
    // The thread uses this only to reach files_ and bridge_. Every widget access goes through
    // self, checked in the posted step on the user-interface thread, so a closed dialog is not
    // touched.
    join_ = std::thread([this, self = QPointer<TConcatFil>(this), target = target.toLocal8Bit().toStdString(),
                         selected = std::move(selected)] {
        pthread_setname_np(pthread_self(), "ConcatJoin");
        // The callback runs on the join thread and posts each count of finished files.
        const std::string message = generateConcatenatedFile(files_, target, selected, [&](int done) {
            bridge_.post([self, done] {
                if (self) self->progress_->setValue(done);
            });
        });
        bridge_.post([self, message] {
            if (self) self->joinDone(message);
        });
    });
}

void TConcatFil::joinDone(const std::string& message) {
    join_.join(); // its last act was to post this step
    // The flag is cleared only after the join, because assigning a new thread to a still joinable
    // join_ would call std::terminate.
    joinRunning_ = false;
    generate_->setEnabled(true);
    // lastError_ changes only on failure and keeps the first line of the message.
    if (message != kSuccess) lastError_ = QString::fromStdString(splitOperatorMessage(message).line1);
    TOKMess::PMess(QString::fromStdString(message), this);
    refreshFiles();
    emit joinFinished();
}

void TConcatFil::DailyButClick() {
    // A daily run needs a chosen directory, and only one may run at a time.
    if (running_ || directory_.isEmpty()) return;
    pool_.setDialogDeleteHourly(deleteHourly_->isChecked());
    // When start refuses, the state and buttons stay as they were.
    if (!run_->start(directory_.toLocal8Bit().toStdString(), subDirs_->isChecked(), ui_.get())) return;
    running_ = true;
    terminate_->setEnabled(true);
}

void TConcatFil::TerminateButClick() {
    // This only asks the run to stop; running_ stays set until the run reports that it has
    // finished.
    if (TYesNoDialog::decide("You really want to terminate|the file concatenation process?|Terminate", this))
        run_->terminate();
}

// Reached through the concatFinished handler on the user-interface thread, after both an ended and
// a terminated run.
void TConcatFil::dailyRunFinished() {
    running_ = false;
    terminate_->setEnabled(false);
    close();
}

} // namespace kalto
