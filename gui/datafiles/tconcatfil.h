#pragma once
// TConcatFil, "Concatenate Data Files": joins picked files into one target file, or
// runs the daily joins over a directory (tree) in the background. Both run beside the
// user-interface thread, which only shows their progress and outcome.
#include <QDialog>
#include <functional>
#include <memory>
#include <thread>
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
class UiBridge;

class TConcatFil : public QDialog {
    Q_OBJECT
public:
    // `ui` carries the join's progress and outcome to the user-interface thread.
    TConcatFil(Files& files, TBackThreads& pool, UiBridge& ui, QWidget* parent = nullptr);
    // Waits for a running join: the target is complete or as before, never half written.
    ~TConcatFil() override;

    // The save dialog for the target name; tests replace it. Empty: cancelled.
    std::function<QString()> chooseTarget;

    // "Generate Concatenated File": asks for the target and starts the join on its own
    // thread; progress and the closing message arrive on the user-interface thread, then
    // joinFinished() is emitted. Ignored while a join runs.
    void Button1Click();
    bool joinRunning() const { return joinRunning_; }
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
    QPushButton* generateButton() const { return generate_; }

signals:
    // The join's message has been shown.
    void joinFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFiles();
    void dailyRunFinished();
    void joinDone(const std::string& message);

    Files& files_;
    TBackThreads& pool_;
    UiBridge& bridge_;
    std::thread join_;
    bool joinRunning_ = false;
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
