/*
 * Two drop targets that take only drags started by widgets they know: DropList by any widget in
 * sources_, DropLabel by the single source_. Both check the source on enter, move and drop and
 * ignore all other drags. An accepted drop is turned into a copy and reported to handler_ with the
 * source widget and a row, which is -1 for the label or for a drop outside the list's items. The
 * drag's data is not read; the handler takes what it needs from the source widget.
 */
#include "gui/measdef/drop_targets.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <algorithm>

namespace kalto {

DropList::DropList(QWidget* parent) : QListWidget(parent) {
    setAcceptDrops(true);
    // A DropList can be dragged from as well and allows several items to be selected.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

bool DropList::accepts(QObject* source) const {
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end();
}

void DropList::dragEnterEvent(QDragEnterEvent* event) {
    if (accepts(event->source())) event->acceptProposedAction();
    else event->ignore();
}

void DropList::dragMoveEvent(QDragMoveEvent* event) {
    if (accepts(event->source())) event->acceptProposedAction();
    else event->ignore();
}

void DropList::dropEvent(QDropEvent* event) {
    if (!accepts(event->source())) {
        event->ignore();
        return;
    }
    // A drop below the last item or on an empty list has no valid index and reports row -1.
    const QModelIndex at = indexAt(event->position().toPoint());
    // Forcing a copy whatever action was proposed keeps a source list from being told to remove
    // the items it dragged.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (handler_) handler_(qobject_cast<QWidget*>(event->source()), at.isValid() ? at.row() : -1);
}

DropLabel::DropLabel(QWidget* parent) : QLabel(parent) { setAcceptDrops(true); }

void DropLabel::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == source_) event->acceptProposedAction();
    else event->ignore();
}

void DropLabel::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == source_) event->acceptProposedAction();
    else event->ignore();
}

void DropLabel::dropEvent(QDropEvent* event) {
    if (event->source() != source_) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Row -1 is always passed here, as the label has no rows.
    if (handler_) handler_(source_, -1);
}

} // namespace kalto
