#pragma once
// Adapter discovery away from the user-interface thread. Reading the system's adapters
// and resolving the radiometer's name can take seconds; the windows ask for a fresh
// look-up and get their follow-up step back on the UI thread when it is done.
#include <QObject>
#include <functional>
#include <mutex>
#include <vector>

#include "common/ordered_worker.h"

namespace kalto {

class AdapterDiscovery : public QObject {
    Q_OBJECT
public:
    // lookup: the blocking discovery; it runs on the worker, one at a time.
    explicit AdapterDiscovery(std::function<void()> lookup, QObject* parent = nullptr);
    // A look-up under way is waited for; one not yet begun is dropped with its steps.
    ~AdapterDiscovery() override;

    // Asks for a look-up that begins after this call; `then` runs on the UI thread once
    // it has finished. Requests made while a look-up waits to begin share it.
    void refresh(std::function<void()> then = {});

private:
    void runLookup();

    std::function<void()> lookup_;
    std::mutex mutex_;
    std::vector<std::function<void()>> waiting_; // steps of the look-up not yet begun
    bool queued_ = false;
    bool closing_ = false;
    OrderedWorker worker_{"Host_Adapters"};
};

} // namespace kalto
