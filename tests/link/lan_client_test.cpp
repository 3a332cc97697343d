/*
 * Drives the LAN client's EthernetCom against FakeRadiometer servers on loopback ports, or a port
 * with no listener, and checks what it sends, stores and shows through the recording display. Each
 * test builds a TestLink, starts the client and queues commands, then waits with queueDrained
 * until the worker is idle and the queue empty. Only then does it read the server's requests, the
 * link snapshot and the display records. plainRadiometer answers password status, identity and
 * status requests with fixture replies and answers any other code with that byte alone; several
 * tests wrap it to change one answer. Call order matters: IDENTITY is queued first where later
 * replies need it, and commands queued while stopped wait for Start_LAN_Client.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <future>
#include "link/command_codes.h"
#include "link/fake_radiometer.h"
#include "link/lan_frame.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;
using test::FakeRadiometer;
using test::TestLink;

// Answers like a radiometer PC with the fixtures' instrument.
std::vector<Bytes> plainRadiometer(const Bytes& request) {
    // An empty request gets an empty answer, so the fake server closes the connection without
    // replying.
    if (request.empty()) return {};
    switch (request[0]) {
    case GET_PW_STATUS: return {test::passwordStatusReply()};
    case IDENTITY: return {test::identityReply({})};
    case GET_GROUP_INFO: return {test::statusReply({})};
    // Any other code gets a one-byte reply holding just that code.
    default: return {test::codeOnly(request[0])};
    }
}

TEST(LanClient, DuplicateQueuingSendsOnce) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // The first queueing is accepted; the same code queued again while it is still pending is
    // refused, so one entry remains.
    EXPECT_TRUE(link.com.Queue_Command(GET_PW_STATUS));
    EXPECT_FALSE(link.com.Queue_Command(GET_PW_STATUS));
    EXPECT_EQ(link.com.pendingCommands(), 1u);
    // The client starts only after both queue calls, so the single pending entry is the only thing
    // sent.
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS}));
}

TEST(LanClient, RequestCarriesTheUserChecksum) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // 329 is 0x0149, so the request carries it after the code as four little-endian bytes 0x49,
    // 0x01, 0, 0.
    link.com.setUserPasswordChecksum(329);
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], (Bytes{GET_PW_STATUS, 0x49, 0x01, 0, 0}));
}

TEST(LanClient, SuccessfulExchangeShowsItsTexts) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_TRUE(link.com.linkUp());
    EXPECT_TRUE(link.com.connectedNow());
    EXPECT_TRUE(link.com.bound());
    // The connection texts run from "Testing..." through the command's name and end at "STANDBY"
    // when the exchange is over.
    EXPECT_TRUE(link.display.sawConnectionText("Testing..."));
    EXPECT_TRUE(link.display.sawConnectionText("GET_PW_STATUS"));
    EXPECT_EQ(link.display.lastConnectionText(), "STANDBY");
    // ">:5" is the five-byte request (code plus four checksum bytes); "<:10" is the password
    // status reply: code, enabled flag and two four-byte checksums.
    EXPECT_EQ(link.display.requestTexts().back(), ">:5");
    EXPECT_EQ(link.display.replyTexts().back(), "<:10");
    EXPECT_EQ(link.com.snapshot().texts.reply, "<:10");
}

TEST(LanClient, RefusedPortGivesTheRefusalText) {
    // Nothing listens on this port, so the connect is refused at once instead of running into the
    // connect wait.
    TestLink link(test::unusedLoopbackPort());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The refusal is reported as such, not after the connect wait as "Failed to connect!".
    EXPECT_EQ(link.display.lastConnectionText(), "The attempt to connect was forcefully rejected!");
    EXPECT_FALSE(link.com.linkUp());
    EXPECT_FALSE(link.com.connectedNow());
    // One failure arms the repeat timer once, enables the quit control once and remembers the
    // failed command for the retry.
    EXPECT_EQ(link.display.repeatTimerStarts(), 1);
    EXPECT_EQ(link.display.quitEnabled(), 1);
    EXPECT_EQ(link.com.retryCommand(), GET_PW_STATUS);
}

TEST(LanClient, QuitConnRepetitionEmptiesTheQueueAtTheNextFailure) {
    TestLink link(test::unusedLoopbackPort());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    ASSERT_EQ(link.display.repeatTimerStarts(), 1);
    link.com.Quit_Conn_Repetition();
    // RepeatLAN fires: the retry fails once more, and this time no further retry is armed.
    // Both commands are queued while the client is stopped, so the failure always finds
    // IDENTITY still pending (a running client could take the retry before it is queued).
    link.com.Stop_LAN_Client();
    // Queue_Retry_Command puts the remembered GET_PW_STATUS back, and it fails again at the
    // refused port.
    link.com.Queue_Retry_Command();
    ASSERT_TRUE(link.com.Queue_Command(IDENTITY));
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    // Still one start: after Quit_Conn_Repetition the failure arms no new retry and empties the
    // queue, IDENTITY included.
    EXPECT_EQ(link.display.repeatTimerStarts(), 1);
    EXPECT_EQ(link.com.pendingCommands(), 0u);
}

TEST(LanClient, FailedBindIsRetriedWithTheSameCommand) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // The bind to this host address fails before any connect, so the server counts no connection.
    link.com.setHostAddress(0x010200C0); // 192.0.2.1: not an address of this computer
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.lastConnectionText(), "192.0.2.1 Client IP not available!");
    EXPECT_EQ(link.display.messages(),
              (std::vector<std::string>{"Host IP: 192.0.2.1|not available for Master connection!|No IP"}));
    EXPECT_FALSE(link.com.bound());
    EXPECT_EQ(link.display.repeatTimerStarts(), 1);
    EXPECT_EQ(server.connections(), 0);

    // A second failure does not repeat the message.
    link.com.Queue_Retry_Command();
    // The host IP message from the first bind failure is not shown again on the second one.
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.messages().size(), 1u);

    // With the host address cleared, the retry binds, and the same GET_PW_STATUS finally reaches
    // the server.
    link.com.setHostAddress(std::nullopt);
    link.com.Queue_Retry_Command();
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS}));
    EXPECT_TRUE(link.com.bound());
    EXPECT_TRUE(link.com.linkUp());
}

TEST(LanClient, BlockedClientFiltersAndSkipsCommands) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // While blocked, the queue refuses GET_GROUP_INFO but accepts GET_PW_STATUS, which the worker
    // then drops without connecting.
    link.com.setClientBlocked(true);
    EXPECT_FALSE(link.com.Queue_Command(GET_GROUP_INFO));
    EXPECT_TRUE(link.com.Queue_Command(GET_PW_STATUS));
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.connections(), 0); // taken from the queue without any exchange
    EXPECT_TRUE(link.com.clientBlocked());

    std::atomic<int> reconnects{0};
    link.com.setReconnect([&] { ++reconnects; });
    // UNLOCK_CLIENT is accepted while blocked and is the only code the server sees; its reply
    // lifts the block.
    EXPECT_TRUE(link.com.Queue_Command(UNLOCK_CLIENT));
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{UNLOCK_CLIENT}));
    EXPECT_FALSE(link.com.clientBlocked());
    // The windows close and the procedure starts again after the worker became idle.
    EXPECT_TRUE(test::eventually([&] { return reconnects == 1; }));
    EXPECT_EQ(link.display.passwordWindowsClosed(), 1);
    // Once unblocked, the queue accepts GET_GROUP_INFO again.
    EXPECT_TRUE(link.com.Queue_Command(GET_GROUP_INFO));
}

TEST(LanClient, OccupiedRadiometerBlocksTheClient) {
    // The reply carries the occupying IP as bytes 10, 0, 0, 5 and the admin checksum as
    // little-endian 0x3039, which is 12345; both are checked below.
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{{COM_OCCUPIED, 10, 0, 0, 5, 0x39, 0x30, 0, 0}}; });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.messages(),
              (std::vector<std::string>{"Connection to radiometer is already occupied by another client IP: "
                                        "10.0.0.5|Connection to radiometer blocked!|Connection Blocked"}));
    EXPECT_TRUE(link.com.clientBlocked());
    EXPECT_EQ(link.com.snapshot().adminChecksum, 12345);
    // The IDENTITY queued by the occupation handling was taken without an exchange.
    EXPECT_EQ(server.connections(), 1);
    // The occupied answer leaves the client blocked, so the queue keeps refusing status requests.
    EXPECT_FALSE(link.com.Queue_Command(GET_GROUP_INFO));
}

TEST(LanClient, WrongPasswordClearsLinkUp) {
    std::atomic<bool> wrong{false};
    // Until `wrong` is set the responder behaves like plainRadiometer, so the first exchange
    // brings the link up.
    FakeRadiometer server([&](const Bytes& request) {
        if (wrong) return std::vector<Bytes>{{PW_ERROR}};
        return plainRadiometer(request);
    });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    ASSERT_TRUE(link.com.linkUp());
    wrong = true;
    // PW_CHECK now meets PW_ERROR: the link drops, the wrong-password display runs once and the
    // client waits for a password.
    link.com.Queue_Command(PW_CHECK);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_FALSE(link.com.linkUp());
    EXPECT_EQ(link.display.wrongPassword(), 1);
    EXPECT_TRUE(link.com.snapshot().waitingForPassword);
}

TEST(LanClient, WrongPasswordEndsTheBlockedState) {
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{{PW_ERROR}}; });
    TestLink link(server.port());
    link.com.setClientBlocked(true);
    link.com.Start_LAN_Client();
    // PW_ERROR in reply to UNLOCK_CLIENT ends the blocked state, but the link stays down.
    link.com.Queue_Command(UNLOCK_CLIENT);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_FALSE(link.com.clientBlocked());
    EXPECT_FALSE(link.com.linkUp());
}

TEST(LanClient, SegmentedReplyIsReassembled) {
    const Bytes identity = test::identityReply({});
    FakeRadiometer server([&](const Bytes& request) {
        if (request[0] != IDENTITY) return plainRadiometer(request);
        // The identity reply arrives in two segments split at byte 20, with the fake's pause
        // between them; the client must join them before decoding.
        return std::vector<Bytes>{Bytes(identity.begin(), identity.begin() + 20), Bytes(identity.begin() + 20, identity.end())};
    });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(IDENTITY);
    ASSERT_TRUE(test::queueDrained(link.com));
    const LinkState state = link.com.snapshot();
    EXPECT_EQ(state.identityReplies, 1u);
    // Two receivers come from the fixture's two frequencies, and the stored name gets the server's
    // address and port appended.
    EXPECT_EQ(state.model.receivers, 2);
    EXPECT_EQ(state.model.radiometerName, "R1  <<127.0.0.1:" + std::to_string(server.port()) + ">>");
    // The reply length text counts the whole reassembled reply, and the connection view is shown
    // exactly once.
    EXPECT_EQ(link.display.replyTexts().back(), "<:" + std::to_string(identity.size()));
    EXPECT_EQ(link.display.connectionDisplays(), 1);
}

TEST(LanClient, ShortReplyIsNotDispatched) {
    FakeRadiometer server([](const Bytes& request) {
        if (request[0] != GET_GROUP_INFO) return plainRadiometer(request);
        Bytes status = test::statusReply({});
        // Three bytes cut off make the status reply shorter than its decoded layout needs.
        status.resize(status.size() - 3);
        return std::vector<Bytes>{status};
    });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    // IDENTITY goes first so the link knows the receiver count that the status layout depends on.
    link.com.Queue_Command(IDENTITY);
    ASSERT_TRUE(test::queueDrained(link.com));
    const int32_t diskBefore = link.com.snapshot().status.diskMb;
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.lastConnectionText(), "Incomplete reply from radiometer!");
    // The incomplete reply is not dispatched: no status count, no change to the stored disk value
    // and no status display; only its length is shown.
    EXPECT_EQ(link.com.snapshot().statusReplies, 0u);
    EXPECT_EQ(link.com.snapshot().status.diskMb, diskBefore);
    EXPECT_EQ(link.display.statusDisplays(), 0);
    EXPECT_EQ(link.display.replyTexts().back(), "<:" + std::to_string(test::statusReply({}).size() - 3));
}

TEST(LanClient, ClosingWithoutReplyShowsNoRadiometer) {
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{}; });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.lastConnectionText(), "NO RADIOMETER!");
    // "<:-1" is shown when the server closes before sending any byte.
    EXPECT_EQ(link.display.replyTexts().back(), "<:-1");
}

TEST(LanClient, ForeignFirstByteIsIgnored) {
    // The reply's first byte matches no handled code; the link returns to STANDBY without blocking
    // or showing a message.
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{{0x42, 1, 2, 3}}; });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_PW_STATUS);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.display.lastConnectionText(), "STANDBY");
    EXPECT_FALSE(link.com.clientBlocked());
    EXPECT_EQ(link.display.messages().size(), 0u);
}

TEST(LanClient, StatusReplyIsStoredAndShown) {
    test::StatusFixture f;
    // Disk 40 and mode 3 are what the snapshot and operatingMode must report after GET_GROUP_INFO.
    f.disk = 40;
    f.mode = 3;
    FakeRadiometer server([&](const Bytes& request) {
        if (request[0] == GET_GROUP_INFO) return std::vector<Bytes>{test::statusReply(f)};
        return plainRadiometer(request);
    });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(IDENTITY);
    ASSERT_TRUE(test::queueDrained(link.com));
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.com.snapshot().status.diskMb, 40);
    EXPECT_EQ(link.com.operatingMode().get(), 3);
    EXPECT_EQ(link.display.statusDisplays(), 1);
    // The identity's display was the first, so the alarm came with it, not with this one.
    EXPECT_EQ(link.display.alerts().size(), 0u);
}

TEST(LanClient, DnsRoundRobinOverResolvedAddresses) {
    FakeRadiometer a(plainRadiometer), b(plainRadiometer), c(plainRadiometer);
    TestLink link(a.port());
    link.com.setUseDns(true);
    link.com.setResolvedAddresses({{0x0100007F, a.port()}, {0x0100007F, b.port()}, {0x0100007F, c.port()}});
    link.com.Start_LAN_Client();
    for (uint8_t code : {GET_PW_STATUS, PW_CHECK, GET_EL_AZ, RELOAD_SW}) {
        link.com.Queue_Command(code);
        ASSERT_TRUE(test::queueDrained(link.com));
    }
    // Four commands over three addresses: a, b and c, then a again for RELOAD_SW.
    EXPECT_EQ(a.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS, RELOAD_SW}));
    EXPECT_EQ(b.requestCodes(), (std::vector<uint8_t>{PW_CHECK}));
    // The first command that needs the identity asks for it at the same address.
    EXPECT_EQ(c.requestCodes(), (std::vector<uint8_t>{IDENTITY, GET_EL_AZ}));
}

TEST(LanClient, DnsNameResolvesToAtMostTenAddresses) {
    EthernetCom com;
    // The port set here, 7777, is kept for each resolved entry; only the address comes from the
    // name.
    com.setRadiometerAddress(0x0100A8C0, 7777);
    com.setDnsName("localhost");
    std::promise<size_t> resolved;
    com.Resolve_DNS_Name_Then([&](size_t count) { resolved.set_value(count); });
    auto count = resolved.get_future();
    // Resolution reports its count through the callback on another thread, so the test waits on a
    // future for up to ten seconds.
    ASSERT_EQ(count.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    ASSERT_GE(count.get(), 1u);
    const auto list = com.resolvedAddresses();
    EXPECT_LE(list.size(), EthernetCom::kMaxResolvedAddresses);
    EXPECT_EQ(list[0].first & 0xFF, 127u);
    EXPECT_EQ(list[0].second, 7777);
}

TEST(LanClient, WaitIdleSequenceRunsOneCommand) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    // Run_Command_When_Idle returns only after the reply has been handled, so the identity count
    // is checked without queueDrained.
    EXPECT_TRUE(link.com.Run_Command_When_Idle(IDENTITY));
    EXPECT_EQ(link.com.snapshot().identityReplies, 1u);
    // A command the queue refuses returns at once instead of waiting for an idle event.
    link.com.setClientBlocked(true);
    EXPECT_FALSE(link.com.Run_Command_When_Idle(GET_GROUP_INFO));
}

TEST(LanClient, ReplyListenersRunAfterTheHandler) {
    FakeRadiometer server([](const Bytes& request) {
        // Two little-endian floats follow the code: 0x42B40000 is 90.0 for elevation and
        // 0x43340000 is 180.0 for azimuth.
        if (request[0] == GET_EL_AZ) return std::vector<Bytes>{{GET_EL_AZ, 0, 0, 0xB4, 0x42, 0, 0, 0x34, 0x43}};
        return plainRadiometer(request);
    });
    TestLink link(server.port());
    float seen = 0.0f;
    // The listener gets the decoded reply after the handler has already stored the elevation.
    link.com.addReplyListener(GET_EL_AZ, [&](uint8_t, const Reply& reply) {
        seen = std::get<ElevationAzimuthReply>(reply).azimuth;
    });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(GET_EL_AZ);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_FLOAT_EQ(seen, 180.0f);
    EXPECT_FLOAT_EQ(link.com.snapshot().status.elevation, 90.0f);
}

TEST(LanClient, RequestPreparerFillsArgumentsOnTheLanThread) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    // The preparer fills the file name on the LAN thread just before the request is built.
    link.com.setRequestPreparer(DEL_RAD_FILE, [](CommandArguments& a) { a.deleteFile = "OLD.BRT"; });
    link.com.Start_LAN_Client();
    link.com.Queue_Command(DEL_RAD_FILE);
    ASSERT_TRUE(test::queueDrained(link.com));
    // A fresh link sends IDENTITY before the command itself.
    ASSERT_EQ(server.requestCodes(), (std::vector<uint8_t>{IDENTITY, DEL_RAD_FILE}));
    // The code, four zero checksum bytes, then the name with its terminating zero.
    EXPECT_EQ(server.requests()[1], (Bytes{DEL_RAD_FILE, 0, 0, 0, 0, 'O', 'L', 'D', '.', 'B', 'R', 'T', 0}));
}

TEST(LanClient, StoppedClientSendsNothingAndRestarts) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Stop_LAN_Client();
    // After the stop no worker runs, so the queued command waits and the server sees no connection
    // until the restart.
    EXPECT_FALSE(link.com.workersRunning());
    link.com.Queue_Command(GET_PW_STATUS);
    EXPECT_EQ(server.connections(), 0);
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS}));
}

TEST(LanClient, RebootAnnouncesItselfAndDropsTheLink) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    // REBOOT_RAD_PC drops the link, shows the reboot message first and reports the disconnection
    // in the status bar.
    link.com.Queue_Command(REBOOT_RAD_PC);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_FALSE(link.com.linkUp());
    ASSERT_FALSE(link.display.messages().empty());
    EXPECT_EQ(link.display.messages()[0],
              "Radiometer PC is rebooted and connection terminated.|Wait a minute to reconnect...|Rebooting Radiometer");
    EXPECT_EQ(link.display.statusBar(), (std::vector<std::string>{"Radiometer disconnected by user! / DISCONNECTED"}));
}

TEST(LanClient, ReplyMessagesComeFromTheCatalogue) {
    FakeRadiometer server(plainRadiometer);
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    link.com.Queue_Command(REMOVE_MDFS);
    ASSERT_TRUE(test::queueDrained(link.com));
    // The message parts are joined with '|'.
    EXPECT_EQ(link.display.messages(), (std::vector<std::string>{"MDFs removed from radiometer PC!| |Delete MDFs"}));
}

} // namespace
} // namespace kalto
