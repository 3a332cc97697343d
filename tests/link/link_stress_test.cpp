#include <gtest/gtest.h>
#include <chrono>
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/fake_radiometer.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;

std::vector<Bytes> radiometer(const Bytes& request) {
    if (request.empty()) return {}; // a client stopped before it sent
    switch (request[0]) {
    case GET_PW_STATUS: return {test::passwordStatusReply()};
    case IDENTITY: return {test::identityReply({})};
    case GET_GROUP_INFO: return {test::statusReply({})};
    default: return {test::codeOnly(request[0])};
    }
}

// Starts and stops the LAN client and the connection procedure over and over, with
// commands in flight, for a bounded time; under ThreadSanitizer this is where the
// threads of the link meet.
TEST(LinkStress, StartAndStopWithCommandsInFlight) {
    test::FakeRadiometer server(radiometer);
    server.setSegmentPause(std::chrono::milliseconds(0));
    test::TestLink link(server.port());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < end) {
        link.com.Start_LAN_Client();
        ConnectionProcedure procedure(link.com);
        procedure.Start();
        link.com.Queue_Command(GET_GROUP_INFO);
        if (rounds % 2 == 0) link.com.Queue_Command(GET_EL_AZ);
        link.com.Stop_LAN_Client();
        EXPECT_FALSE(link.com.workersRunning());
        ++rounds;
    }
    EXPECT_GT(rounds, 1);
    // The link still works afterwards.
    link.com.Start_LAN_Client();
    ASSERT_TRUE(test::queueDrained(link.com));
    const uint32_t before = link.com.snapshot().statusReplies;
    link.com.Queue_Command(GET_GROUP_INFO);
    ASSERT_TRUE(test::queueDrained(link.com));
    EXPECT_EQ(link.com.snapshot().statusReplies, before + 1);
}

} // namespace
} // namespace kalto
