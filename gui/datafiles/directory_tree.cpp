#include "gui/datafiles/directory_tree.h"

#include <QFileSystemModel>
#include <QDir>
#include <QHeaderView>

namespace kalto {

DirectoryTree::DirectoryTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
    header()->hide();
    setRootIndex(model_->index("/"));
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { emit directoryChanged(selectedDirectory()); });
    // The model fills the ancestors of a directory chosen by the program in the background;
    // each filled level moves that directory down, so it is brought back into view until
    // the operator takes over. After that a filled level only keeps the current
    // directory visible, and a row the operator clicked stays under the pointer.
    connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        const QModelIndex current = currentIndex();
        if (!current.isValid() || !model_->filePath(current).startsWith(loaded)) return;
        scrollTo(current, revealing_ ? PositionAtCenter : EnsureVisible);
    });
    connect(this, &QTreeView::pressed, this, [this] { revealing_ = false; });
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
    revealing_ = true;
    setCurrentIndex(index);
    expand(index);
    scrollTo(index, PositionAtCenter);
    emit directoryChanged(selectedDirectory());
}

void DirectoryTree::openAt(const QString& path) {
    QDir parent(path);
    if (parent.cdUp()) setRootDirectory(parent.absolutePath());
    selectDirectory(path);
}

void DirectoryTree::setRootDirectory(const QString& path) { setRootIndex(model_->index(path)); }

} // namespace kalto
