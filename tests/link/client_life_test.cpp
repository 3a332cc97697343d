/*
 * Checks the LAN client's lifetime against a local fake radiometer: that stop and detach join the
 * worker threads, that a stop ends a wait for a busy user-interface thread or for new network
 * settings, that editing arguments while a request is being prepared cannot deadlock, and that DNS
 * lookup reports back on another thread. `radiometer` answers each request with canned replies,
 * and `BusyUiBridge` stands in for a user-interface thread that never runs the steps handed to it.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include "link/command_codes.h"
#include "link/fake_radiometer.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;
using test::FakeRadiometer;
using test::TestLink;

using Clock = std::chrono::steady_clock;

// `serverChange` becomes the int32 status in the SET_SERVER_IPS reply, so each test chooses what
// the client sees after a settings change. Any other code gets a reply that carries just its code.
std::vector<Bytes> radiometer(const Bytes& request, int32_t serverChange) {
    if (request.empty()) return {}; // a client stopped before it sent
    switch (request[0]) {
    case GET_PW_STATUS: return {test::passwordStatusReply()};
    case IDENTITY: return {test::identityReply({})};
    case SET_SERVER_IPS: {
        ByteWriter w;
        w.u8(SET_SERVER_IPS).i32(serverChange);
        return {w.take()};
    }
    default: return {test::codeOnly(request[0])};
    }
}

// A user-interface thread that is busy stopping the link: it never runs a step, so a
// step that waits for it ends only when the stop drops it.
class BusyUiBridge final : public UiBridge {
public:
    // A blocking step with no stop token would hang forever against this bridge, so one that is
    // called fails the test instead.
    void runSync(const std::function<void()>&) override { ADD_FAILURE() << "a display step waited without a stop"; }
    void post(std::function<void()>) override {}
    // Counts the waiter and wakes `waitUntilAStepWaits`. The predicate is always false, so the
    // wait returns only once `stop` is requested; the step then reports that it did not run.
    bool runSyncUnless(const std::function<void()>&, std::stop_token stop) override {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, stop, [] { return false; });
        return false;
    }
    // Lets a test hold off stopping until a worker is actually blocked in `runSyncUnless`, so the
    // stop provably lands during the wait.
    void waitUntilAStepWaits() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return waiting_ > 0; });
    }

private:
    std::mutex mutex_;
    // `condition_variable_any` is needed because only it has a wait that takes a
    // `std::stop_token`.
    std::condition_variable_any changed_;
    int waiting_ = 0;
};

TEST(ClientLife, StopWaitsForTheLanThread) {
    FakeRadiometer server([](const Bytes& r) { return radiometer(r, 0); });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    // The stop comes right after queueing, possibly while the command is still in flight; the
    // checks that follow show it has joined the workers rather than merely signalled them.
    link.com.Stop_LAN_Client();
    EXPECT_FALSE(link.com.workersRunning());
    EXPECT_FALSE(link.com.clientStarted());
}

TEST(ClientLife, StopEndsADisplayStepThatWaitsForTheStoppingThread) {
    FakeRadiometer server([](const Bytes& r) { return radiometer(r, 0); });
    TestLink link(server.port());
    BusyUiBridge ui;
    link.com.setUiBridge(&ui);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ui.waitUntilAStepWaits();
    // The worker is now stuck in `runSyncUnless`; the stop must wake it through its stop token, or
    // the join inside `Stop_LAN_Client` would hang.
    link.com.Stop_LAN_Client();
    EXPECT_FALSE(link.com.workersRunning());
}

TEST(ClientLife, DetachingTheFrontEndStopsFirstThenLetsGo) {
    FakeRadiometer server([](const Bytes& r) { return radiometer(r, 0); });
    TestLink link(server.port());
    BusyUiBridge ui;
    link.com.setUiBridge(&ui);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ui.waitUntilAStepWaits();
    // Detaching must first stop and join the workers, because a worker is blocked on the bridge at
    // this point.
    link.com.detachFrontEnd();
    EXPECT_FALSE(link.com.workersRunning());
    const size_t shown = link.display.connectionTexts().size();
    // After detaching, text sent to the display is dropped, so the count stays as it was.
    link.com.showConnectionText("after the end");
    EXPECT_EQ(link.display.connectionTexts().size(), shown);
}

// The radiometer PC needs a while for new network settings; the handler waits for it,
// and a stop during the wait ends it at once.
class NetworkSettingsWait : public testing::TestWithParam<int32_t> {};

// Runs once for each status value in the instantiation below; neither value may keep the stop
// waiting.
TEST_P(NetworkSettingsWait, StopEndsTheWaitWithin100Ms) {
    FakeRadiometer server([](const Bytes& r) { return radiometer(r, GetParam()); });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(IDENTITY);
    // The identity exchange must finish first so the settings change is the only command in
    // flight.
    ASSERT_TRUE(test::queueDrained(link.com));
    link.com.Queue_Command(SET_SERVER_IPS);
    // The change message comes right before the wait.
    ASSERT_TRUE(test::eventually([&] { return !link.display.messages().empty(); }));
    const auto begin = Clock::now();
    link.com.Stop_LAN_Client();
    // The stop must break the settings wait at once instead of letting it run out.
    EXPECT_LT(Clock::now() - begin, std::chrono::milliseconds(100));
    EXPECT_EQ(link.com.pendingCommands(), 0u); // nothing queued after the broken wait
    EXPECT_EQ(link.display.messages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(LinkLife, NetworkSettingsWait, testing::Values(2, 100));

// The preparer starts a thread that edits the shared arguments and joins it. If the arguments were
// locked while the preparer ran, the join would never return.
TEST(RequestArguments, WindowEditingArgumentsWhileABatchIsPreparedDoesNotDeadlock) {
    FakeRadiometer server([](const Bytes& r) { return radiometer(r, 0); });
    TestLink link(server.port());
    link.com.setRequestPreparer(DEL_RAD_FILE, [&](CommandArguments& a) {
        // The preparer waits for another thread, which edits the arguments meanwhile.
        std::thread window([&] { link.com.editArguments([](CommandArguments& x) { x.deleteFile = "EDITED.BRT"; }); });
        window.join();
        a.deleteFile = "OLD.BRT";
    });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(DEL_RAD_FILE);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The client sends IDENTITY before the queued command.
    ASSERT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, DEL_RAD_FILE}));
    // The request carries the preparer's "OLD.BRT" after the code and four zero checksum bytes,
    // not the window's edit.
    EXPECT_EQ(server.requests()[1], (Bytes{DEL_RAD_FILE, 0, 0, 0, 0, 'O', 'L', 'D', '.', 'B', 'R', 'T', 0}));
    std::string kept;
    link.com.editArguments([&](CommandArguments& a) { kept = a.deleteFile; });
    // The window's edit survives in the shared arguments; the preparer's write reached only the
    // request.
    EXPECT_EQ(kept, "EDITED.BRT");
}

TEST(DnsLookup, ResolvesAwayFromTheCallerAndShowsTheCount) {
    TestLink link(7777);
    link.com.setDnsName("localhost");
    std::promise<std::pair<size_t, std::thread::id>> shown;
    // The promise records the count and the id of the thread that ran the callback, so the test
    // can compare the thread against its own.
    link.com.Resolve_DNS_Name_Then([&](size_t count) { shown.set_value({count, std::this_thread::get_id()}); });
    auto result = shown.get_future();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [count, thread] = result.get();
    // localhost should resolve to at least one address.
    EXPECT_GE(count, 1u);
    // The callback must run on a thread other than the caller's.
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_EQ(link.com.resolvedAddresses().size(), count);
}

} // namespace
} // namespace kalto
