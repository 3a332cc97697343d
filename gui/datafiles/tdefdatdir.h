#pragma once
// TDefDatDir, "Define  Directories": the data directory and the data-file settings
// (automatic ASCII, archiving, concatenation, delay) and the manual archiving start.
#include <QDialog>
#include <functional>
#include "app/host_config.h"
#include "datafiles/back_threads.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kalto {

class DirectoryTree;

class TDefDatDir : public QDialog {
    Q_OBJECT
public:
    // `config` is the program's settings; `applied` runs after "&OK" or "Start
    // Archiving" changed them (the main window updates its labels there).
    TDefDatDir(HostConfig& config, TBackThreads& pool, QWidget* parent = nullptr);

    std::function<void()> applied;

    void FormShow();
    void OKButClick();
    void StartArchivingClick();
    // The archiving run disables its controls while it runs.
    void setArchivingControlsEnabled(bool enabled);

    DirectoryTree* directoryTree() const { return tree_; }
    QCheckBox* autoStore() const { return autoStore_; }
    QCheckBox* autoAscii() const { return autoAscii_; }
    QCheckBox* autoNetCdf() const { return autoNetCdf_; }
    QCheckBox* archiveEnable() const { return archiveEnable_; }
    QRadioButton* daily() const { return daily_; }
    QRadioButton* monthly() const { return monthly_; }
    QCheckBox* concatEnable() const { return concatEnable_; }
    QCheckBox* deleteHours() const { return deleteHours_; }
    QRadioButton* delayRadio(int delay) const { return delay_[delay]; }
    QPushButton* startArchiving() const { return start_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void apply();

    HostConfig& config_;
    TBackThreads& pool_;
    DirectoryTree* tree_;
    QCheckBox* autoStore_;
    QCheckBox* autoAscii_;
    QCheckBox* autoNetCdf_;
    QGroupBox* archiving_;
    QCheckBox* archiveEnable_;
    QRadioButton* monthly_;
    QRadioButton* daily_;
    QGroupBox* concatenation_;
    QCheckBox* concatEnable_;
    QCheckBox* deleteHours_;
    QGroupBox* delayGroup_;
    QRadioButton* delay_[3];
    QPushButton* ok_;
    QPushButton* start_;
};

} // namespace kalto
