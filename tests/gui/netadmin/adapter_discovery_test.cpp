// Adapter discovery away from the user-interface thread, against a slow fake look-up
// that holds until the test lets it go.
#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gui/netadmin/adapter_discovery.h"
#include "gui/netadmin/thostips.h"
#include "netadmin/host_adapters.h"
#include "netadmin/network_changer.h"

using namespace kalto;

namespace {

// A look-up that takes as long as the test wants: each one waits for a release.
class SlowLookup {
public:
    // Each call counts a start, records its thread and wakes waiters, then holds until releases
    // catch up with starts: the first call waits for released_ >= 1 and the second for released_
    // >= 2. The 20-second bound keeps a forgotten release from hanging the test.
    void operator()() {
        std::unique_lock lock(mutex_);
        ++started_;
        thread_ = std::this_thread::get_id();
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_ >= started_; });
        ++finished_;
    }
    // Each call lets one more look-up finish; notify_all wakes the one waiting in operator().
    void release() {
        std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }
    int started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int finished() {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    // Id of the thread that last entered operator(); a default id until the first look-up starts.
    std::thread::id thread() {
        std::lock_guard lock(mutex_);
        return thread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int started_ = 0;
    int released_ = 0;
    int finished_ = 0;
    std::thread::id thread_;
};

class NoChanger : public HostNetworkChanger {
public:
    // Reports an outcome built from true and an empty second member, so Apply succeeds without
    // touching any adapter.
    ChangeOutcome apply(const AdapterChange&) override { return {true, {}}; }
};

} // namespace

class AdapterDiscoveryTest : public QObject {
    Q_OBJECT
private slots:
    void lookupRunsOnAWorkerAndStepsComeBackOnTheUiThread() {
        SlowLookup lookup;
        // The discovery calls this lambda, so the slow look-up runs wherever AdapterDiscovery
        // chooses to run it.
        AdapterDiscovery discovery([&lookup] { lookup(); });
        QStringList steps;
        // Each step checks that it runs on the application's thread, then records its name, so
        // `steps` shows both order and thread.
        auto step = [&steps](const QString& name) {
            return [&steps, name] {
                QCOMPARE(QThread::currentThread(), qApp->thread());
                steps << name;
            };
        };
        discovery.refresh(step(QStringLiteral("a")));
        QTRY_COMPARE(lookup.started(), 1);
        // The look-up is held on a thread other than the test's, so the refresh was handed to a
        // worker.
        QVERIFY(lookup.thread() != std::this_thread::get_id());
        // The UI thread goes on while the look-up holds.
        bool ticked = false;
        QTimer::singleShot(0, this, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        // Asked for while the first runs: one more look-up, which both share.
        discovery.refresh(step(QStringLiteral("b")));
        discovery.refresh(step(QStringLiteral("c")));
        // No step has run yet, because the first look-up is still held.
        QVERIFY(steps.isEmpty());

        lookup.release();
        // The first release finishes only the look-up that "a" asked for, so "b" and "c" still
        // wait.
        QTRY_COMPARE(steps, QStringList{QStringLiteral("a")});
        QTRY_COMPARE(lookup.started(), 2);
        lookup.release();
        QTRY_COMPARE(steps, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Three refreshes led to two look-ups, because "b" and "c" shared the second.
        QCOMPARE(lookup.finished(), 2);
    }

    void hostAdapterCheckDoesNotWaitForTheLookup() {
        SlowLookup lookup;
        AdapterDiscovery discovery([&lookup] { lookup(); });
        HostAdapters adapters;
        NoChanger changer;
        int refreshed = 0;
        // The window gets the adapter list, the changer, a discover-then function routed through
        // the slow discovery, and a callback that counts refreshes.
        THostIPs window({adapters, changer, [&discovery](std::function<void()> then) { discovery.refresh(std::move(then)); },
                         [&refreshed] { ++refreshed; }});
        window.FormShow();
        window.ApplyClick();
        window.CheckTimerTimer(); // returns while the look-up holds
        QTRY_COMPARE(lookup.started(), 1);
        QCOMPARE(refreshed, 0);
        lookup.release();
        QTRY_COMPARE(refreshed, 1);
        // `adapters` was never filled, so after the look-up the window shows its no-adapter label.
        QVERIFY(!window.noAdapterLabel()->isHidden());
        window.checkTimer()->stop();
    }
};

QTEST_MAIN(AdapterDiscoveryTest)
#include "adapter_discovery_test.moc"
