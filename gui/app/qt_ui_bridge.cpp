#include "gui/app/qt_ui_bridge.h"

#include <QThread>

namespace kalto {

QtUiBridge::QtUiBridge(QObject* parent) : QObject(parent) {}

void QtUiBridge::runSync(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    QMetaObject::invokeMethod(this, [&step] { step(); }, Qt::BlockingQueuedConnection);
}

void QtUiBridge::post(std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

} // namespace kalto
