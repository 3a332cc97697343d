#pragma once
// A tree of directories (no files), for the data dialogs.
#include <QTreeView>

class QFileSystemModel;

namespace kalto {

class DirectoryTree : public QTreeView {
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget* parent = nullptr);
    // The selected directory with a trailing "/", empty when none is selected.
    QString selectedDirectory() const;
    void selectDirectory(const QString& path);
    void setRootDirectory(const QString& path);
    // Opens the tree at a directory: its parent is the root, the directory is selected
    // and expanded, and it stays in view while the tree fills.
    void openAt(const QString& path);
    bool revealing() const { return revealing_; }

signals:
    void directoryChanged(const QString& path);

private:
    QFileSystemModel* model_;
    bool revealing_ = false;
};

} // namespace kalto
