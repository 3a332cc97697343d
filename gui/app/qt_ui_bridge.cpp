/*
 * Hands steps from worker threads to the thread that owns the bridge, using Qt's queued
 * invocation. runSync blocks until the step has run, and runSyncUnless also gives up when a stop
 * is requested before the step starts. post returns at once, and a step asked for on the owning
 * thread runs inline.
 */
#include "gui/app/qt_ui_bridge.h"

#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace kalto {

QtUiBridge::QtUiBridge(QObject* parent) : QObject(parent) {}

void QtUiBridge::runSync(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
        return;
    }
    // Capturing step by reference is enough here, because the blocking connection holds this frame
    // until the step has returned.
    QMetaObject::invokeMethod(this, [&step] { step(); }, Qt::BlockingQueuedConnection);
}

namespace {

// One step handed to the UI thread: it either begins there or is dropped, never both.
struct SyncCall {
    enum class State { Waiting, Running, Done, Dropped };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
    const std::function<void()>* step;
};

} // namespace

bool QtUiBridge::runSyncUnless(const std::function<void()>& step, std::stop_token stop) {
    if (stop.stop_requested()) return false;
    if (QThread::currentThread() == thread()) {
        step();
        return true;
    }
    // Shared ownership keeps the state alive for the queued lambda, which may run after a dropped
    // call has already returned. The lambda then sees Dropped and never touches the step.
    auto call = std::make_shared<SyncCall>();
    call->step = &step;
    QMetaObject::invokeMethod(this, [call] {
        {
            std::lock_guard lock(call->mutex);
            if (call->state != SyncCall::State::Waiting) return;
            call->state = SyncCall::State::Running;
        }
        (*call->step)();
        std::lock_guard lock(call->mutex);
        call->state = SyncCall::State::Done;
        call->changed.notify_all();
    }, Qt::QueuedConnection);
    // A stop request turns a Waiting call into Dropped. A Running call is only notified, so the
    // wait goes on until it is Done.
    std::stop_callback drop(stop, [&call] {
        std::lock_guard lock(call->mutex);
        if (call->state == SyncCall::State::Waiting) call->state = SyncCall::State::Dropped;
        call->changed.notify_all();
    });
    std::unique_lock lock(call->mutex);
    call->changed.wait(lock, [&] { return call->state == SyncCall::State::Done || call->state == SyncCall::State::Dropped; });
    return call->state == SyncCall::State::Done;
}

void QtUiBridge::post(std::function<void()> step) {
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

} // namespace kalto
