/*
 * Tests the hooks EthernetCom offers around each exchange: a reply observer, reply listeners, the
 * failure observer, and the rule that a new client sends IDENTITY before its first command. Each
 * test starts a FakeRadiometer whose responder maps a request to reply segments, points a TestLink
 * at its loopback port, starts the LAN client, queues commands and waits with queueDrained before
 * checking what was recorded. Hooks run on the LAN thread while the test thread reads their
 * results, so everything they record is guarded by a mutex or held in an atomic.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include "link/command_codes.h"
#include "link/ethernet_client.h"
#include "link/fake_radiometer.h"
#include "link/lan_frame.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;
using test::FakeRadiometer;
using test::TestLink;

// Default responder that switches on the first request byte: password status and identity get
// their fixtures, GET_EL_AZ gets a fixed reply, and any other code is answered with a reply
// carrying only that code.
std::vector<Bytes> plainRadiometer(const Bytes& request) {
    switch (request[0]) {
    case GET_PW_STATUS: return {test::passwordStatusReply()};
    case IDENTITY: return {test::identityReply({})};
    case GET_EL_AZ: return {{GET_EL_AZ, 0, 0, 0xB4, 0x42, 0, 0, 0x34, 0x43}};
    default: return {test::codeOnly(request[0])};
    }
}

// A pthread name buffer holds 16 bytes including the terminator, so a longer name comes back cut
// to 15 characters.
std::string threadName() {
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// What the failure observer was told, in order.
using Failures = std::vector<std::pair<uint8_t, ExchangeFailure>>;

// The constructor registers a failure observer that appends each (code, reason) pair; the lambda
// captures this, so the log must outlive every exchange of the com it is attached to.
class FailureLog {
public:
    explicit FailureLog(EthernetCom& com) {
        com.addFailureObserver([this](uint8_t code, ExchangeFailure why) {
            std::lock_guard lock(mutex_);
            seen_.emplace_back(code, why);
        });
    }
    // Returns a copy taken under the lock, so the test can compare it while the LAN thread might
    // still append.
    std::vector<std::pair<uint8_t, ExchangeFailure>> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<uint8_t, ExchangeFailure>> seen_;
};

// The observer reads snapshot() and expects the elevation already stored, so the reply handler
// must have run before it; the observer and the listener both append to order under one mutex.
TEST(ExchangeHooks, ObserverRunsOnTheLanThreadAfterTheHandlerAndBeforeTheListeners) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    std::mutex mutex;
    std::vector<std::string> order;
    std::string observerThread;
    float storedElevation = 0.0f;
    link.com.addReplyObserver(GET_EL_AZ, [&](uint8_t code, const Reply& reply) {
        std::lock_guard lock(mutex);
        order.push_back("observer");
        observerThread = threadName();
        storedElevation = link.com.snapshot().status.elevation;
        EXPECT_EQ(code, GET_EL_AZ);
        EXPECT_FLOAT_EQ(std::get<ElevationAzimuthReply>(reply).azimuth, 180.0f);
    });
    link.com.addReplyListener(GET_EL_AZ, [&](uint8_t, const Reply&) {
        std::lock_guard lock(mutex);
        order.push_back("listener");
    });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_EL_AZ);
    ASSERT_TRUE(test::queueDrained(link.com));
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<std::string>{"observer", "listener"}));
    // Compared with only the first 15 characters of kThreadName because the thread name is
    // truncated to that length.
    EXPECT_EQ(observerThread, std::string(TEthernetClient::kThreadName).substr(0, 15));
    EXPECT_FLOAT_EQ(storedElevation, 90.0f);
}

// One failing exchange: what the radiometer does, which command is queued, what the
// observer must be told.
struct FailureCase {
    const char* name;
    FakeRadiometer::Responder responder;
    uint8_t code;
    Failures expected;
};

// Lets the client's own IDENTITY succeed through plainRadiometer and answers every other request
// with reply, so the failure lands on the queued command rather than on the identity sent before
// it.
std::vector<Bytes> identifiesThen(const Bytes& request, std::vector<Bytes> reply) {
    if (request[0] == IDENTITY) return plainRadiometer(request);
    return reply;
}

// Status reply with its last three bytes removed, so the client receives fewer bytes than the
// reply needs.
Bytes shortStatus() {
    Bytes status = test::statusReply({});
    status.resize(status.size() - 3);
    return status;
}

// Measurement reply listing 101 MDF names, which the CountOutOfBounds case expects the client to
// refuse.
Bytes refusedMeasurement() {
    test::MeasurementFixture f;
    f.mdfNames.assign(101, "X.MDF");
    return test::measurementReply(f);
}

// Cases whose responder answers every request alike queue GET_PW_STATUS or PW_CHECK, which go out
// without a preceding IDENTITY; the rest use identifiesThen. expected lists every report in order,
// so Occupied expects two.
const FailureCase kFailureCases[] = {
    {"NothingReceived", [](const Bytes&) { return std::vector<Bytes>{}; }, GET_PW_STATUS,
     {{GET_PW_STATUS, ExchangeFailure::NoReply}}},
    {"BatchWithoutReply", [](const Bytes& r) { return identifiesThen(r, {}); }, TRANSFER_MBF,
     {{TRANSFER_MBF, ExchangeFailure::NoReply}}},
    {"TooLittleReceived", [](const Bytes& r) { return identifiesThen(r, {shortStatus()}); }, GET_GROUP_INFO,
     {{GET_GROUP_INFO, ExchangeFailure::IncompleteReply}}},
    {"CountOutOfBounds", [](const Bytes& r) { return identifiesThen(r, {refusedMeasurement()}); }, SEND_MEAS_DATA,
     {{SEND_MEAS_DATA, ExchangeFailure::Refused}}},
    {"AnotherCommandsReply", [](const Bytes&) { return std::vector<Bytes>{{0x42, 1, 2, 3}}; }, GET_PW_STATUS,
     {{GET_PW_STATUS, ExchangeFailure::Refused}}},
    {"PasswordError", [](const Bytes&) { return std::vector<Bytes>{{PW_ERROR}}; }, PW_CHECK,
     {{PW_CHECK, ExchangeFailure::WrongPassword}}},
    // The IDENTITY the occupation queues is then dropped by the blocked client.
    {"Occupied", [](const Bytes&) { return std::vector<Bytes>{{COM_OCCUPIED, 10, 0, 0, 5, 0x39, 0x30, 0, 0}}; },
     GET_PW_STATUS, {{GET_PW_STATUS, ExchangeFailure::Occupied}, {IDENTITY, ExchangeFailure::Blocked}}},
};

// Each case gets a fresh server, link and log; SCOPED_TRACE names the case in any failure, and a
// queue that does not drain ends the whole test at that case.
TEST(ExchangeHooks, EveryFailedExchangeIsReportedWithItsReason) {
    for (const FailureCase& c : kFailureCases) {
        SCOPED_TRACE(c.name);
        FakeRadiometer server(c.responder);
        TestLink link(server.port());
        FailureLog log(link.com);
        link.com.Start_LAN_Client();
        link.com.Queue_Command(c.code);
        ASSERT_TRUE(test::queueDrained(link.com));
        EXPECT_EQ(log.seen(), c.expected);
    }
}

// Nothing listens on the port, so the connection attempt fails and the queued command is reported
// as NoConnection.
TEST(ExchangeHooks, FailedConnectionIsReported) {
    TestLink link(test::unusedLoopbackPort());
    FailureLog log(link.com);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(log.seen(), (Failures{{GET_PW_STATUS, ExchangeFailure::NoConnection}}));
}

// Binding the client to a host address this computer lacks fails before any connection, and the
// test expects the same NoConnection report against the command.
TEST(ExchangeHooks, FailedBindIsReportedForTheRetryCommand) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.setHostAddress(0x010200C0); // 192.0.2.1: not an address of this computer
    FailureLog log(link.com);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(log.seen(), (Failures{{GET_PW_STATUS, ExchangeFailure::NoConnection}}));
}

// A blocked client still accepts the command into the queue but drops it without connecting, as
// zero connections shows.
TEST(ExchangeHooks, CommandDroppedWhileBlockedIsReported) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    FailureLog log(link.com);
    link.com.setClientBlocked(true);
    link.com.Start_LAN_Client();
    ASSERT_TRUE(link.com.Queue_Command(GET_PW_STATUS));
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(log.seen(), (Failures{{GET_PW_STATUS, ExchangeFailure::Blocked}}));
}

// Each command is drained before the next is queued, and none of the three kinds may produce a
// failure report.
TEST(ExchangeHooks, SuccessfulExchangesReportNothing) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    FailureLog log(link.com);
    link.com.Start_LAN_Client();
    for (uint8_t code : {GET_PW_STATUS, GET_EL_AZ, REMOVE_MDFS}) {
        link.com.Queue_Command(code);
        ASSERT_TRUE(test::queueDrained(link.com));
    }
    EXPECT_TRUE(log.seen().empty());
}

TEST(IdentifyFirst, DataQueuedWhileTheLinkIsDownIsDecodedOnceItComesUp) {
    test::MeasurementFixture f;
    f.brt = {1, 2, 3, 4, 5, 6};
    const Bytes measurement = test::measurementReply(f);
    FakeRadiometer server([&](const Bytes& r) { return identifiesThen(r, {measurement}); });
    TestLink link(server.port());
    std::atomic<int> brtSeen{0};
    link.com.addReplyListener(SEND_MEAS_DATA, [&](uint8_t, const Reply& reply) {
        if (std::get<MeasurementDataReply>(reply).brt) ++brtSeen;
    });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(IDENTITY);
    ASSERT_TRUE(test::queueDrained(link.com));

    // The link goes down: the data request fails to connect and waits for its retry.
    link.com.setRadiometerAddress(0x0100007F, test::unusedLoopbackPort());
    link.com.Queue_Command(SEND_MEAS_DATA);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The request that could not connect is kept as retryCommand instead of being lost.
    ASSERT_EQ(link.com.retryCommand(), SEND_MEAS_DATA);

    // It comes up again; the repeat timer queues the retry.
    link.com.setRadiometerAddress(0x0100007F, server.port());
    // Queues the kept command again, now that the address points at the live server.
    link.com.Queue_Retry_Command();
    ASSERT_TRUE(test::queueDrained(link.com));
    // The reconnected client identifies again before the retried request, so two IDENTITY requests
    // appear; the measurement is decoded exactly once and both identities are counted.
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, IDENTITY, SEND_MEAS_DATA}));
    EXPECT_EQ(brtSeen, 1);
    EXPECT_EQ(link.com.snapshot().identityReplies, 2u);
    EXPECT_EQ(link.display.lastConnectionText(), "STANDBY");
}

TEST(IdentifyFirst, EachNewClientIdentifiesOnceBeforeItsFirstCommand) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // Queued before Start_LAN_Client, yet still sent after the identity once the client runs.
    link.com.Queue_Command(GET_EL_AZ);
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    link.com.Queue_Command(REMOVE_MDFS);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The identity preceding a command is shown as a queued one would be.
    EXPECT_EQ(link.display.connectionDisplays(), 1);
    EXPECT_TRUE(link.display.sawConnectionText("IDENTITY"));
    // One IDENTITY in total: the second command reuses the already identified client.
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, GET_EL_AZ, REMOVE_MDFS}));
}

// These three codes reach the server without any IDENTITY in front of them.
TEST(IdentifyFirst, PasswordAndUnlockCommandsGoOutUnidentified) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    for (uint8_t code : {GET_PW_STATUS, PW_CHECK, UNLOCK_CLIENT}) {
        link.com.Queue_Command(code);
        ASSERT_TRUE(test::queueDrained(link.com));
    }
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS, PW_CHECK, UNLOCK_CLIENT}));
}

// With no reply to IDENTITY, both it and TRANSFER_MBF are reported as NoReply, TRANSFER_MBF is
// never sent, and nothing stays queued.
TEST(IdentifyFirst, FailedIdentityFailsTheCommandInstead) {
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{}; });
    TestLink link(server.port());
    FailureLog log(link.com);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(TRANSFER_MBF);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY}));
    EXPECT_EQ(log.seen(), (Failures{{IDENTITY, ExchangeFailure::NoReply}, {TRANSFER_MBF, ExchangeFailure::NoReply}}));
    EXPECT_EQ(link.com.pendingCommands(), 0u);
}

} // namespace
} // namespace kalto
