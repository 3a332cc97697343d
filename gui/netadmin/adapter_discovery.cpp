/*
 * Runs a blocking look-up on an ordered worker and hands follow-up steps back through this
 * object's queued calls. refresh records each step under the mutex and submits a job only when
 * none is already queued. runLookup claims the pending steps, runs the look-up and then posts each
 * step.
 */
#include "gui/netadmin/adapter_discovery.h"

namespace kalto {

AdapterDiscovery::AdapterDiscovery(std::function<void()> lookup, QObject* parent)
    : QObject(parent), lookup_(std::move(lookup)) {}

AdapterDiscovery::~AdapterDiscovery() {
    std::lock_guard lock(mutex_);
    closing_ = true;
    waiting_.clear();
}

void AdapterDiscovery::refresh(std::function<void()> then) {
    std::lock_guard lock(mutex_);
    if (then) waiting_.push_back(std::move(then));
    // A request made while a job is still queued only adds its step to that job.
    if (queued_) return;
    queued_ = true;
    worker_.submit([this] { runLookup(); });
}

void AdapterDiscovery::runLookup() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard lock(mutex_);
        // The flag is cleared before the look-up runs, so a refresh that arrives during it submits
        // a new job.
        queued_ = false;
        if (closing_) return;
        steps.swap(waiting_);
    }
    if (lookup_) lookup_();
    // Queued on this object: dropped by Qt if the object is gone before they run.
    for (auto& step : steps) QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

} // namespace kalto
