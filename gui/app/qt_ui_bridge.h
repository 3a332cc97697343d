#pragma once
#include <QObject>

#include "common/ui_bridge.h"

namespace kalto {

// Runs display steps of worker threads on the thread that owns this object (the
// user-interface thread) and waits for them; a step asked for on that thread itself
// runs at once, since queuing it there would wait forever. Posted steps run in the
// order they were posted, after the UI thread's current work.
class QtUiBridge final : public QObject, public UiBridge {
    Q_OBJECT
public:
    explicit QtUiBridge(QObject* parent = nullptr);
    void runSync(const std::function<void()>& step) override;
    void post(std::function<void()> step) override;
    // The step waits in the UI thread's queue; a stop request drops it there and wakes
    // the worker, unless the step has already begun (then it is waited for).
    bool runSyncUnless(const std::function<void()>& step, std::stop_token stop) override;
};

} // namespace kalto
