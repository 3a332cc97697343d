/*
 * Tests the radiometer's single client slot and its password checks through handle. The fixture
 * builds a Radiometer from the given AccessSettings, and ask frames one request from a chosen
 * client address with a header checksum, a payload and a real receive time. A client that does not
 * hold the slot gets a nine-byte occupied reply naming the holder and carrying the administrator
 * checksum; occupiedBy builds that reply for comparison. Which client owns the slot depends on the
 * order of requests and their receive times, which the timeout test sets explicitly.
 */
#include <gtest/gtest.h>
#include "common/byte_writer.h"
#include "protocol/command_codes.h"
#include "protocol/password_checksum.h"
#include "protocol/request_framing.h"
#include "radiometer.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using namespace kalto::sim::test;

namespace {
constexpr uint32_t kHostA = 0x0100007F; // 127.0.0.1
constexpr uint32_t kHostB = 0x0500000A; // 10.0.0.5

class Access : public ::testing::Test {
protected:
    void make(AccessSettings access) { radiometer = std::make_unique<Radiometer>(worldSettings(files.path()), access); }
    // The default checksum 0 and receive time 0 suit tests that set no user password and no
    // timeout.
    std::vector<uint8_t> ask(uint32_t client, uint8_t code, int32_t checksum = 0, std::vector<uint8_t> payload = {},
                             double real = 0) {
        auto f = frameRequest(request(code, checksum, payload));
        f.request.client = client;
        f.request.receivedAt = real;
        return radiometer->handle(f.request).reply;
    }
    // Reply code, holder address and administrator checksum: 1 + 4 + 4 = 9 bytes.
    std::vector<uint8_t> occupiedBy(uint32_t holder) {
        ByteWriter w;
        w.u8(COM_OCCUPIED).u32(holder).i32(passwordChecksum("KALTOADMIN"));
        return w.take();
    }

    TempDir files;
    std::unique_ptr<Radiometer> radiometer;
};
}

TEST_F(Access, AnotherClientsSlotGivesItsAddressAndTheAdministratorChecksum) {
    AccessSettings a;
    a.occupiedBy = kHostB;
    make(a);
    const auto reply = ask(kHostA, GET_PW_STATUS);
    ASSERT_EQ(reply.size(), 9u);
    // ByteWriter::u32 puts the low byte first, so kHostB appears as 10, 0, 0, 5 after the reply
    // code.
    EXPECT_EQ(std::vector<uint8_t>(reply.begin(), reply.begin() + 5), (std::vector<uint8_t>{0xFE, 10, 0, 0, 5}));
    EXPECT_EQ(reply, occupiedBy(kHostB));
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO)[0], GET_GROUP_INFO) << "the holder is served";
}

TEST_F(Access, UnlockClientMovesTheSlotToTheRequester) {
    AccessSettings a;
    a.occupiedBy = kHostB;
    make(a);
    EXPECT_EQ(ask(kHostA, IDENTITY)[0], COM_OCCUPIED);
    // The requester becomes the holder even though another client held the slot.
    EXPECT_EQ(ask(kHostA, UNLOCK_CLIENT), (std::vector<uint8_t>{UNLOCK_CLIENT}));
    EXPECT_EQ(ask(kHostA, GET_GROUP_INFO)[0], GET_GROUP_INFO);
    // The former holder is now refused, and the reply names kHostA.
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO), occupiedBy(kHostA));
}

TEST_F(Access, TheFirstClientTakesAFreeSlotAndKeepsItUnlessItTimesOut) {
    AccessSettings a;
    a.slotTimeout = 30;
    make(a);
    EXPECT_EQ(ask(kHostA, GET_GROUP_INFO, 0, {}, 100)[0], GET_GROUP_INFO);
    // 20 s after the holder's request, the slot is still taken.
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO, 0, {}, 120)[0], COM_OCCUPIED);
    // The refused request at 120 did not restart the timeout, which counts from kHostA's request
    // at 100.
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO, 0, {}, 131)[0], GET_GROUP_INFO) << "31 s of silence freed the slot";
}

TEST_F(Access, WrongUserChecksumGetsPasswordErrorAndDoesNotTakeTheSlot) {
    AccessSettings a;
    a.userPassword = "secret1";
    make(a);
    // The expected checksum is computed over the upper-case form of the configured password.
    const int32_t right = passwordChecksum("SECRET1");
    // The refused client holds nothing afterwards, so kHostA can still take the slot.
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO, 0), (std::vector<uint8_t>{0xFF}));
    EXPECT_EQ(ask(kHostA, PW_CHECK, right), (std::vector<uint8_t>{PW_CHECK}));
    EXPECT_EQ(ask(kHostA, GET_GROUP_INFO, kMasterChecksum)[0], GET_GROUP_INFO) << "the master password always passes";
}

TEST_F(Access, ChangePasswordCarriesTheNewChecksumInItsHeader) {
    AccessSettings a;
    a.userPassword = "secret1";
    make(a);
    const int32_t old = passwordChecksum("SECRET1"), renewed = passwordChecksum("NEWPASS");
    // Before the change, the old checksum still passes.
    EXPECT_EQ(ask(kHostA, GET_PW_STATUS, old)[0], GET_PW_STATUS);
    // The header carries the new password's checksum; payload 1 keeps the check enabled.
    EXPECT_EQ(ask(kHostA, CHANGE_PW, renewed, {1}), (std::vector<uint8_t>{CHANGE_PW}));
    EXPECT_EQ(ask(kHostA, GET_GROUP_INFO, old)[0], PW_ERROR);
    const auto status = ask(kHostA, GET_PW_STATUS, renewed);
    ByteWriter expected;
    // Status reply: code, check flag, administrator checksum and user checksum.
    expected.u8(GET_PW_STATUS).u8(1).i32(passwordChecksum("KALTOADMIN")).i32(renewed);
    EXPECT_EQ(status, expected.bytes());
    // Payload 0 switches the check off.
    EXPECT_EQ(ask(kHostA, CHANGE_PW, renewed, {0})[0], CHANGE_PW);
    EXPECT_EQ(ask(kHostA, GET_GROUP_INFO, 12345)[0], GET_GROUP_INFO) << "the check is off now";
}

TEST_F(Access, ChangePasswordFromAClientThatNeverPassedTheCheckIsRefused) {
    AccessSettings a;
    a.userPassword = "secret1";
    make(a);
    // Refused because kHostB never sent a passing checksum.
    EXPECT_EQ(ask(kHostB, CHANGE_PW, passwordChecksum("MINE"), {0}), (std::vector<uint8_t>{PW_ERROR}));
    EXPECT_EQ(ask(kHostB, GET_GROUP_INFO, 0)[0], PW_ERROR) << "the check stayed on";
}

TEST_F(Access, AdministratorChecksumChangesWithChangeAdminPw) {
    make({});
    ByteWriter payload;
    // The payload is the new administrator checksum itself, not a password text.
    payload.i32(4242);
    ask(kHostA, CHANGE_ADMIN_PW, 0, payload.bytes());
    const auto status = ask(kHostA, GET_PW_STATUS);
    ByteWriter expected;
    // With no user password, the check flag and the user checksum are both 0.
    expected.u8(GET_PW_STATUS).u8(0).i32(4242).i32(0);
    EXPECT_EQ(status, expected.bytes());
}
