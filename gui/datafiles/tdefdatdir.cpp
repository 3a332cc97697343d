/*
 * Edits the data directory and the automatic storage, archiving and concatenation settings of a
 * HostConfig. showEvent calls FormShow, which loads the boxes from config_ and disables the
 * archiving controls while pool_ reports an archive running. OK and Start Archiving both call
 * apply, which writes the boxes back into config_, builds DataFileSettings from it, hands them to
 * pool_ and then calls the optional applied callback. Start Archiving also marks a manual start
 * and begins archiving without closing the dialog.
 */
#include "gui/datafiles/tdefdatdir.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "gui/datafiles/directory_tree.h"

namespace kalto {

TDefDatDir::TDefDatDir(HostConfig& config, TBackThreads& pool, QWidget* parent)
    : QDialog(parent), config_(config), pool_(pool), tree_(new DirectoryTree(this)),
      autoStore_(new QCheckBox("Automatically store monitored data", this)),
      autoAscii_(new QCheckBox("Automatic ASCII file generation", this)),
      autoNetCdf_(new QCheckBox("Automatic netCDF file generation", this)),
      archiving_(new QGroupBox("Auto Archiving", this)), archiveEnable_(new QCheckBox("Enable", archiving_)),
      monthly_(new QRadioButton("monthly", archiving_)), daily_(new QRadioButton("daily", archiving_)),
      concatenation_(new QGroupBox("Auto File Concat.", this)), concatEnable_(new QCheckBox("Enable", concatenation_)),
      deleteHours_(new QCheckBox("Del. Hours Files", concatenation_)), delayGroup_(new QGroupBox("Archive Delay", this)),
      delay_{new QRadioButton("no delay", delayGroup_), new QRadioButton("after midnight", delayGroup_),
             new QRadioButton("2 days delay", delayGroup_)},
      ok_(new QPushButton("&OK", this)), start_(new QPushButton("Start Archiving", this)) {
    setWindowTitle("Define  Directories");
    // Storage always happens: the box only shows.
    autoStore_->setEnabled(false);

    auto* archivingLayout = new QVBoxLayout(archiving_);
    // The casts give the initializer list one element type.
    for (QWidget* w : {static_cast<QWidget*>(archiveEnable_), static_cast<QWidget*>(monthly_), static_cast<QWidget*>(daily_)})
        archivingLayout->addWidget(w);
    auto* concatLayout = new QVBoxLayout(concatenation_);
    concatLayout->addWidget(concatEnable_);
    concatLayout->addWidget(deleteHours_);
    auto* delayLayout = new QVBoxLayout(delayGroup_);
    for (auto* r : delay_) delayLayout->addWidget(r);

    auto* grid = new QGridLayout(this);
    grid->addWidget(tree_, 0, 0, 4, 1);
    grid->addWidget(autoStore_, 0, 1);
    grid->addWidget(autoAscii_, 1, 1);
    grid->addWidget(autoNetCdf_, 2, 1);
    auto* groups = new QHBoxLayout;
    groups->addWidget(archiving_);
    groups->addWidget(concatenation_);
    groups->addWidget(delayGroup_);
    grid->addLayout(groups, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(start_);
    grid->addLayout(buttons, 4, 0, 1, 2);

    connect(ok_, &QPushButton::clicked, this, &TDefDatDir::OKButClick);
    connect(start_, &QPushButton::clicked, this, &TDefDatDir::StartArchivingClick);
}

void TDefDatDir::showEvent(QShowEvent* event) {
    // FormShow runs first, so the dialog appears already holding the stored values.
    FormShow();
    QDialog::showEvent(event);
}

void TDefDatDir::FormShow() {
    autoStore_->setChecked(config_.autoStore != 0);
    autoAscii_->setChecked(config_.autoAscii != 0);
    autoNetCdf_->setChecked(config_.autoNetCdf != 0);
    archiveEnable_->setChecked(config_.autoArchive != 0);
    (config_.archiveDaily ? daily_ : monthly_)->setChecked(true);
    concatEnable_->setChecked(config_.autoConcat != 0);
    deleteHours_->setChecked(config_.deleteHourFiles != 0);
    // A delay outside 0 to 2 falls back to 0, "no delay", which keeps the index into delay_ in
    // range. For example, 5 shows as no delay.
    const int delay = config_.archiveDelay >= 0 && config_.archiveDelay <= 2 ? config_.archiveDelay : 0;
    delay_[delay]->setChecked(true);
    tree_->selectDirectory(QString::fromLocal8Bit(config_.dataDirectory));
    setArchivingControlsEnabled(!pool_.archiveRunning());
}

void TDefDatDir::apply() {
    const QString chosen = tree_->selectedDirectory();
    // An empty selection keeps the stored directory.
    if (!chosen.isEmpty()) config_.dataDirectory = chosen.toLocal8Bit().toStdString();
    config_.autoAscii = autoAscii_->isChecked();
    config_.autoNetCdf = autoNetCdf_->isChecked();
    config_.autoArchive = archiveEnable_->isChecked();
    config_.archiveDaily = daily_->isChecked();
    config_.autoConcat = concatEnable_->isChecked();
    config_.deleteHourFiles = deleteHours_->isChecked();
    // The checked button's index becomes archiveDelay. With none checked, the old value stays.
    for (int d = 0; d < 3; ++d)
        if (delay_[d]->isChecked()) config_.archiveDelay = d;
    DataFileSettings s = DataFileSettings::fromConfig(config_);
    // circularPolarisation is not edited here and is carried over from the pool's current
    // settings.
    s.circularPolarisation = pool_.settings().circularPolarisation;
    pool_.setSettings(s);
    if (applied) applied();
}

void TDefDatDir::OKButClick() {
    apply();
    close();
}

void TDefDatDir::StartArchivingClick() {
    apply();
    // The manual-start mark is set before archiving starts.
    pool_.setManualStart();
    pool_.Start_Archiving();
}

// The three option groups and the start button are switched together, so nothing about archiving
// can change while one runs.
void TDefDatDir::setArchivingControlsEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(archiving_), static_cast<QWidget*>(concatenation_),
                       static_cast<QWidget*>(delayGroup_), static_cast<QWidget*>(start_)})
        w->setEnabled(enabled);
}

} // namespace kalto
