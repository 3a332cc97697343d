#pragma once
// TConcatFil, "Concatenate Data Files": joins picked files into one target file, or
// runs the daily joins over a directory (tree) in the background.
#include <QDialog>
#include <functional>
#include <memory>
#include "datafiles/back_threads.h"
#include "datafiles/concat_multi_files.h"
#include "fileio/files.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kalto {

class DirectoryTree;
class QtBackgroundUi;

class TConcatFil : public QDialog {
    Q_OBJECT
public:
    TConcatFil(Files& files, TBackThreads& pool, QWidget* parent = nullptr);
    ~TConcatFil() override;

    // The save dialog for the target name; tests replace it. Empty: cancelled.
    std::function<QString()> chooseTarget;

    // "Generate Concatenated File".
    void Button1Click();
    // "Concatenate Daily Files": starts the daily run unless it runs.
    void DailyButClick();
    // "Terminate Concatenation".
    void TerminateButClick();

    void showDirectory(const QString& directory);
    bool dailyRunActive() const { return running_; }
    const QString& lastMergeError() const { return lastError_; }

    DirectoryTree* directoryTree() const { return tree_; }
    QComboBox* typeFilter() const { return filter_; }
    QListWidget* fileList() const { return list_; }
    QCheckBox* deleteHourly() const { return deleteHourly_; }
    QCheckBox* includeSubDirectories() const { return subDirs_; }
    QProgressBar* progress() const { return progress_; }
    QLabel* kindPanel() const { return kind_; }
    QPushButton* terminateButton() const { return terminate_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFiles();
    void dailyRunFinished();

    Files& files_;
    TBackThreads& pool_;
    std::unique_ptr<QtBackgroundUi> ui_;
    std::unique_ptr<TConcatMultiFiles> run_;
    bool running_ = false;
    QString lastError_;
    QString directory_;

    DirectoryTree* tree_;
    QComboBox* filter_;
    QListWidget* list_;
    QCheckBox* deleteHourly_;
    QCheckBox* subDirs_;
    QProgressBar* progress_;
    QLabel* kind_;
    QPushButton* generate_;
    QPushButton* daily_;
    QPushButton* terminate_;
    QPushButton* close_;
};

} // namespace kalto
