#pragma once
// A tree of directories (no files) below the file system root, for the data dialogs.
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

signals:
    void directoryChanged(const QString& path);

private:
    QFileSystemModel* model_;
};

} // namespace kalto
