#pragma once
// TSelFileList ("Select File List"; the ASCII command titles it "Convert Binary to
// ASCII Format"): picks files or whole directories for background ASCII conversion.
#include <QDialog>
#include "datafiles/back_threads.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace kalto {

class DirectoryTree;

class TSelFileList : public QDialog {
    Q_OBJECT
public:
    explicit TSelFileList(TBackThreads& pool, QWidget* parent = nullptr);

    // "C&onvert".
    void ConvertButClick();
    void showDirectory(const QString& directory);

    QComboBox* driveBox() const { return drives_; }
    DirectoryTree* directoryTree() const { return tree_; }
    QListWidget* fileList() const { return list_; }
    QComboBox* typeFilter() const { return filter_; }
    QCheckBox* convertDirectory() const { return dirOnly_; }
    QCheckBox* convertTree() const { return dirTree_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshFiles();

    TBackThreads& pool_;
    QString directory_;
    QComboBox* drives_;
    DirectoryTree* tree_;
    QListWidget* list_;
    QComboBox* filter_;
    QCheckBox* dirOnly_;
    QCheckBox* dirTree_;
    QPushButton* convert_;
    QPushButton* close_;
};

} // namespace kalto
