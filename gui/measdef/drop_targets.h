#pragma once
#include <QLabel>
#include <QListWidget>
#include <functional>
#include <vector>

namespace kalto {

// Drop handling for the batch list: a drop is accepted only from the named source
// widgets and handed to a callback with the row dropped on (-1 below the last entry).
// The drop is reported as a copy so that a list never removes what was dragged out of it;
// the callback decides what moves.
using DropHandler = std::function<void(QWidget* source, int row)>;

class DropList : public QListWidget {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);
    void setDropSources(std::vector<QWidget*> sources) { sources_ = std::move(sources); }
    void setDropHandler(DropHandler handler) { handler_ = std::move(handler); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(QObject* source) const;
    std::vector<QWidget*> sources_;
    DropHandler handler_;
};

// The trash image: takes drops from the MDF list.
class DropLabel : public QLabel {
    Q_OBJECT
public:
    explicit DropLabel(QWidget* parent = nullptr);
    void setDropSource(QWidget* source) { source_ = source; }
    void setDropHandler(DropHandler handler) { handler_ = std::move(handler); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* source_ = nullptr;
    DropHandler handler_;
};

} // namespace kalto
