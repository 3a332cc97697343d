#pragma once
#include <QListWidget>
#include <functional>

namespace kalto {

// A list whose entries are dragged out of it, telling when a drag has ended: what a
// drop sets off (sending a batch, closing the window) must wait until then, since the
// drag still runs in the list while the drop is handled.
class DragSourceList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    bool dragging() const { return dragging_; }
    // Runs `drag` (the toolkit's drag, which returns when the drop is done) as the
    // list's drag, and says when it has ended.
    void runDrag(const std::function<void()>& drag) {
        dragging_ = true;
        drag();
        dragging_ = false;
        emit dragFinished();
    }

signals:
    void dragFinished();

protected:
    void startDrag(Qt::DropActions actions) override {
        runDrag([&] { QListWidget::startDrag(actions); });
    }

private:
    bool dragging_ = false;
};

} // namespace kalto
