/*
 * Runs the connection procedure against a local fake radiometer and checks what it reports on each
 * outcome: success with warnings, a healthy instrument, nothing listening, an occupied radiometer,
 * a wrong password, a refused second start, setting the clock from the identity reply, and a
 * disk-space alert. `ConnectionProcedure` works through a started `TestLink` client; `Start`
 * launches it and `waitUntilFinished` bounds the wait before `connected` and the recorded display
 * output are checked.
 */
#include <gtest/gtest.h>
#include "common/clock.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/fake_radiometer.h"
#include "link/link_test_support.h"
#include "link/reply_fixtures.h"

namespace kalto {
namespace {

using test::Bytes;
using test::FakeRadiometer;
using test::TestLink;

// Answers the password-status and identity requests from fixtures and every other code with its
// bare code byte; the identity fixture is copied into the lambda so it outlives the caller's
// variable.
std::function<std::vector<Bytes>(const Bytes&)> radiometerWith(test::IdentityFixture identity) {
    return [identity](const Bytes& request) {
        switch (request[0]) {
        case GET_PW_STATUS: return std::vector<Bytes>{test::passwordStatusReply()};
        case IDENTITY: return std::vector<Bytes>{test::identityReply(identity)};
        default: return std::vector<Bytes>{test::codeOnly(request[0])};
        }
    };
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

TEST(ConnectionProcedure, SuccessReportsAndWarns) {
    test::IdentityFixture identity;
    // Each setting below triggers one of the expected warnings. The fixture's default positioner
    // value also yields "Positioner not responding!", which the healthy test below avoids by
    // setting it to 1.
    identity.mainController = 0;
    identity.version = 8.10f;
    // Mask 1 marks only the first receiver as calibrated, so the warning names the second
    // receiver's frequency, 31.40.
    identity.calibrationMask = 1; // receiver 2 not calibrated
    FakeRadiometer server(radiometerWith(identity));
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    ASSERT_TRUE(procedure.Start());
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_TRUE(procedure.connected());
    // A successful procedure sends exactly these two requests in this order.
    EXPECT_EQ(server.requestCodes(), (std::vector<uint8_t>{GET_PW_STATUS, IDENTITY}));
    EXPECT_EQ(link.display.outcomes(), (std::vector<std::string>{"Connection successfully established."}));
    EXPECT_EQ(link.display.statusBar(), (std::vector<std::string>{"Message: Radiometer connected / Mode: CONNECTED"}));
    const auto messages = link.display.messages();
    EXPECT_TRUE(contains(messages, "Main controller not responding!"));
    EXPECT_TRUE(contains(messages, "Positioner not responding!"));
    EXPECT_TRUE(contains(messages, "Software Version Mismatch!"));
    EXPECT_TRUE(contains(messages, "Module(s)  31.40 not calibrated!| | "));
    // The results view is closed once, at the end of the procedure.
    EXPECT_EQ(link.display.resultsClosed(), 1);
}

TEST(ConnectionProcedure, NoWarningsForAHealthyInstrument) {
    test::IdentityFixture identity;
    identity.status.positioner = 1;
    FakeRadiometer server(radiometerWith(identity));
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_TRUE(procedure.connected());
    EXPECT_TRUE(link.display.messages().empty());
}

TEST(ConnectionProcedure, FailureWhenNothingListens) {
    // No server listens on this port, so the connection attempt itself fails.
    TestLink link(test::unusedLoopbackPort());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_FALSE(procedure.connected());
    EXPECT_EQ(link.display.outcomes(),
              (std::vector<std::string>{"Radiometer does not respond! Connection not established."}));
    EXPECT_TRUE(contains(link.display.messages(), "Master radiometer does not respond!| |Connection Failure"));
    EXPECT_TRUE(contains(link.display.statusBar(), "Message: Radiometer connection failed! / Mode: DISCONNECTED"));
    EXPECT_EQ(link.display.resultsClosed(), 1);
}

TEST(ConnectionProcedure, OccupiedRadiometerIsNotReportedAsConnected) {
    // An occupied reply: the code byte, four address bytes and a four-byte checksum; it comes back
    // for every request.
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{{COM_OCCUPIED, 10, 0, 0, 5, 0, 0, 0, 0}}; });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_FALSE(procedure.connected());
    // The occupied reply also leaves the client marked as blocked.
    EXPECT_TRUE(link.com.clientBlocked());
}

TEST(ConnectionProcedure, WrongPasswordIsNotReportedAsConnected) {
    FakeRadiometer server([](const Bytes&) { return std::vector<Bytes>{{PW_ERROR}}; });
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_FALSE(procedure.connected());
    // At least one wrong-password report is required, since more than one request may receive
    // PW_ERROR.
    EXPECT_GE(link.display.wrongPassword(), 1);
}

TEST(ConnectionProcedure, SecondStartWhileRunningIsRefused) {
    FakeRadiometer server(radiometerWith({}));
    TestLink link(server.port());
    ConnectionProcedure procedure(link.com);
    // `Start` is accepted before the LAN client is running.
    ASSERT_TRUE(procedure.Start());
    EXPECT_FALSE(procedure.Start());
    // The client is started only after the second `Start` was refused, and the procedure still
    // finishes.
    link.com.Start_LAN_Client();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    // Once the first run has finished, `Start` is accepted again.
    EXPECT_TRUE(procedure.Start());
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
}

TEST(ConnectionProcedure, IdentitySetsTheClockFromGpsWhenChosen) {
    test::IdentityFixture identity;
    identity.status.clockUpdate = 1000;
    // The offset 7322 = 2*3600 + 2*60 + 2 seconds, which the setter must receive as 02:02:02.
    identity.status.time = 757382400 + 7322;
    FakeRadiometer server(radiometerWith(identity));
    TestLink link(server.port());
    RecordingClockSetter setter;
    link.com.setClockSetter(&setter);
    // The clock is set only when GPS sync is chosen and the identity reply carries a nonzero
    // `clockUpdate`.
    link.com.setSyncToGpsClock(true);
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    EXPECT_EQ(setter.calls, 1);
    EXPECT_EQ(setter.last.hour, 2);
    EXPECT_EQ(setter.last.minute, 2);
    EXPECT_EQ(setter.last.second, 2);
}

TEST(ConnectionProcedure, DiskAlarmAtTheFirstDisplay) {
    test::IdentityFixture identity;
    // A disk value of 40 is under the 50 MB named in the alert text, so exactly one alert is
    // raised.
    identity.status.disk = 40;
    FakeRadiometer server(radiometerWith(identity));
    TestLink link(server.port());
    link.com.Start_LAN_Client();
    ConnectionProcedure procedure(link.com);
    procedure.Start();
    ASSERT_TRUE(procedure.waitUntilFinished(std::chrono::seconds(20)));
    ASSERT_EQ(link.display.alerts().size(), 1u);
    EXPECT_EQ(link.display.alerts()[0],
              "Remaining radiometer disk space below 50 MB!!|Please purge archived measurement files from radiometer "
              "PC!|ALERT");
}

} // namespace
} // namespace kalto
