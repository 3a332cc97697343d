#include "gui/datafiles/directory_tree.h"

#include <QFileSystemModel>
#include <QHeaderView>

namespace kalto {

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath("/");
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    header()->hide();
    setRootIndex(model_->index("/"));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { emit directoryChanged(selectedDirectory()); });
    // The model fills the ancestors of a selected directory in the background; each
    // filled level moves the selection down, so it is brought back into view.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QModelIndex current = currentIndex();
        if (current.isValid() && model_->filePath(current).startsWith(loaded)) scrollTo(current, PositionAtCenter);
    });
    setMinimumSize(240, 260);
}

QString DirectoryTree::selectedDirectory() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return {};
    QString path = model_->filePath(index);
    if (!path.endsWith('/')) path += '/';
    return path;
}

void DirectoryTree::selectDirectory(const QString& path) {
    QString clean = path;
    while (clean.size() > 1 && clean.endsWith('/')) clean.chop(1);
    const QModelIndex index = model_->index(clean);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index, PositionAtCenter);
    emit directoryChanged(selectedDirectory());
}

void DirectoryTree::setRootDirectory(const QString& path) { setRootIndex(model_->index(path)); }

} // namespace kalto
