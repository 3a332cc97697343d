/*
 * Tests how frameRequest splits a growing byte buffer into one request: a command code byte, a
 * four-byte checksum, then a payload whose layout depends on the command. While more bytes could
 * still complete the request the result is Incomplete. A complete request comes back with its
 * decoded code, checksum, texts, ints, floats or data. Input that cannot become valid is Malformed
 * and carries a problem text. The last test walks commandTable, checking that each code appears
 * once, is found both by code and by name, and that every table-driven layout parses a zero
 * payload without asking for more bytes.
 */
#include <gtest/gtest.h>
#include "protocol/command_codes.h"
#include "protocol/command_table.h"
#include "protocol/request_framing.h"
#include "sim_test_support.h"

using namespace kalto;
using namespace kalto::sim;
using kalto::sim::test::request;
using kalto::sim::test::text;

namespace {
// a is taken by value so the copy can be appended to and returned without touching the caller's
// vector.
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}

// One code byte plus four checksum bytes gives 5, so every prefix from 0 to 4 bytes, the empty
// buffer included, must still be Incomplete.
TEST(RequestFraming, RequestWithoutPayloadIsCompleteAtFiveBytesAndCarriesTheChecksum) {
    const auto bytes = request(GET_GROUP_INFO, 0x01020304);
    ASSERT_EQ(bytes.size(), 5u);
    for (size_t n = 0; n < 5; ++n)
        EXPECT_EQ(frameRequest({bytes.data(), n}).status, ParseStatus::Incomplete) << n << " bytes";
    const auto f = frameRequest(bytes);
    EXPECT_EQ(f.status, ParseStatus::Complete);
    EXPECT_EQ(f.request.code, GET_GROUP_INFO);
    // The checksum comes back as the same integer request() wrote with ByteWriter::i32, so the
    // framer reads it in the writer's byte order.
    EXPECT_EQ(f.request.checksum, 0x01020304);
}

// A byte left over after the whole IDENTITY layout is not kept for a next request: the buffer is
// refused, and the problem text names the command.
TEST(RequestFraming, BytesBehindTheLayoutMakeTheRequestMalformed) {
    auto bytes = request(IDENTITY);
    bytes.push_back(0);
    const auto f = frameRequest(bytes);
    EXPECT_EQ(f.status, ParseStatus::Malformed);
    EXPECT_NE(f.problem.find("IDENTITY"), std::string::npos) << f.problem;
}

// The first byte alone decides the refusal, so the framer never waits for a checksum behind a code
// it cannot place.
TEST(RequestFraming, UnknownCodesAreRefusedAtTheFirstByte) {
    for (uint8_t code : {0, 2, 23, 123, 200, 254, 255}) {
        const uint8_t first[1] = {code};
        EXPECT_EQ(frameRequest(first).status, ParseStatus::Malformed) << int(code);
    }
}

// 5 header bytes plus "A.TXT" and "B.TXT" at 6 bytes each with their NULs gives 17; at 16 bytes
// the second NUL is missing, so the framer keeps waiting.
TEST(RequestFraming, RenameWithTwoFiveCharacterNamesIsSeventeenBytes) {
    const auto bytes = request(REN_RAD_FILE, 0, concat(text("A.TXT"), text("B.TXT")));
    ASSERT_EQ(bytes.size(), 17u);
    EXPECT_EQ(frameRequest({bytes.data(), 16}).status, ParseStatus::Incomplete);
    const auto f = frameRequest(bytes);
    ASSERT_EQ(f.status, ParseStatus::Complete);
    EXPECT_EQ(f.request.texts, (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

// 5 header bytes, three 4-byte addresses and a 2-byte port give 19. The bytes C0 A8 00 02 land
// lowest byte first as 0x0200A8C0, while the port bytes 1E 61 are read high byte first: 0x1E * 256
// + 0x61 = 7777.
TEST(RequestFraming, ServerAddressesAreReadFirstOctetFirstAndThePortMostSignificantFirst) {
    const std::vector<uint8_t> payload = {0xC0, 0xA8, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0x00,
                                          0xC0, 0xA8, 0x00, 0x01, 0x1E, 0x61};
    const auto bytes = request(SET_SERVER_IPS, 0, payload);
    ASSERT_EQ(bytes.size(), 19u);
    const auto f = frameRequest(bytes);
    ASSERT_EQ(f.status, ParseStatus::Complete);
    EXPECT_EQ(static_cast<uint32_t>(f.request.ints[0]), 0x0200A8C0u);
    EXPECT_EQ(static_cast<uint32_t>(f.request.ints[1]), 0x00FFFFFFu);
    EXPECT_EQ(static_cast<uint32_t>(f.request.ints[2]), 0x0100A8C0u);
    EXPECT_EQ(f.request.ints[3], 7777);
}

// 5 header bytes plus six 4-byte integers give 29, and the ints come out in the order they were
// written.
TEST(RequestFraming, PositionerParametersAreSixIntegersInWireOrder) {
    ByteWriter w;
    for (int32_t v : {60, 61, 62, 200, 201, 202}) w.i32(v);
    const auto bytes = request(STORE_POSI_PARS, 0, w.bytes());
    ASSERT_EQ(bytes.size(), 29u);
    const auto f = frameRequest(bytes);
    ASSERT_EQ(f.status, ParseStatus::Complete);
    EXPECT_EQ(f.request.ints, (std::vector<int32_t>{60, 61, 62, 200, 201, 202}));
}

// 5 header bytes plus a 96-byte payload give 101; with 100 bytes the framer still waits.
TEST(RequestFraming, SensorCalibrationRequestIsOneHundredAndOneBytes) {
    const auto bytes = request(SEND_SENS_CAL, 0, std::vector<uint8_t>(96, 0));
    ASSERT_EQ(bytes.size(), 101u);
    EXPECT_EQ(frameRequest(bytes).status, ParseStatus::Complete);
    EXPECT_EQ(frameRequest({bytes.data(), 100}).status, ParseStatus::Incomplete);
}

// The leading mode byte picks the layout: 0 is followed by two integers, 1 by a float and then two
// integers, and 2 is not accepted.
TEST(RequestFraming, AbsoluteCalibrationStartCarriesThePressureOnlyInManualMode) {
    struct Case {
        std::vector<uint8_t> payload;
        ParseStatus status;
    };
    // The automatic payload is 9 bytes (1 + 4 + 4) and the manual one 13 (1 + 4 + 4 + 4).
    ByteWriter automatic, manual, badMode;
    automatic.u8(0).i32(3).i32(30);
    manual.u8(1).f32(950.0f).i32(2).i32(10);
    badMode.u8(2).i32(3).i32(30);
    const Case cases[] = {{automatic.bytes(), ParseStatus::Complete},
                          {manual.bytes(), ParseStatus::Complete},
                          {badMode.bytes(), ParseStatus::Malformed}};
    for (const auto& c : cases) EXPECT_EQ(frameRequest(request(SEND_ABSCAL_INFO, 0, c.payload)).status, c.status);
    const auto f = frameRequest(request(SEND_ABSCAL_INFO, 0, manual.bytes()));
    // The mode byte is kept as the first int, ahead of the two integers that follow the pressure,
    // which goes into floats.
    EXPECT_EQ(f.request.ints, (std::vector<int32_t>{1, 2, 10}));
    EXPECT_EQ(f.request.floats[0], 950.0f);
}

// The block is a NUL-terminated path, a 4-byte length and then that many data bytes. Holding back
// only the last data byte must still give Incomplete.
TEST(RequestFraming, FileBlockWaitsForItsDataAndRefusesOversizedBlocks) {
    ByteWriter block;
    // The path literal has 8 characters, so taking 9 bytes includes its NUL.
    block.raw(text("C:\\X.BIN").data(), 9).i32(4).raw("abcd", 4);
    const auto bytes = request(SEND_FILE, 0, block.bytes());
    EXPECT_EQ(frameRequest({bytes.data(), bytes.size() - 1}).status, ParseStatus::Incomplete);
    const auto f = frameRequest(bytes);
    ASSERT_EQ(f.status, ParseStatus::Complete);
    EXPECT_EQ(f.request.data, (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));

    // The declared length alone is enough to refuse the block, before any of its data has arrived.
    ByteWriter huge;
    huge.raw(text("C:\\X.BIN").data(), 9).i32(9999501);
    EXPECT_EQ(frameRequest(request(SEND_FILE, 0, huge.bytes())).status, ParseStatus::Malformed);
}

// kMaxRequestText + 1 characters with no NUL: once the text can no longer fit, the framer refuses
// it instead of waiting for a terminator.
TEST(RequestFraming, OverlongTextIsMalformedNotWaitedFor) {
    const auto bytes = request(DEL_RAD_FILE, 0, std::vector<uint8_t>(kMaxRequestText + 1, 'A'));
    EXPECT_EQ(frameRequest(bytes).status, ParseStatus::Malformed);
}

TEST(CommandTable, EveryCodeOnceWithItsNameAndAParsableLayout) {
    std::set<uint8_t> seen;
    for (const auto& e : commandTable()) {
        EXPECT_TRUE(seen.insert(e.code).second) << e.name;
        EXPECT_EQ(findCommand(e.code), &e);
        EXPECT_EQ(commandByName(e.name), e.code);
        // Entries with their own parser are checked only for uniqueness and lookup; the
        // zero-payload check below covers table layouts only.
        if (e.parser) continue;
        // A payload of zeros long enough for every fixed field, texts being single NULs.
        ParsedRequest parsed;
        const std::vector<uint8_t> zeros(200, 0);
        RequestReader in(zeros);
        // Not Incomplete means each plain layout fits in 200 bytes when every text is a single
        // NUL, and the reader must not have recorded a problem.
        EXPECT_NE(parseLayout(e.layout, in, parsed), ParseStatus::Incomplete) << e.name;
        EXPECT_TRUE(in.problem().empty()) << e.name << ": " << in.problem();
    }
    // 91 distinct codes in all; COM_OCCUPIED and PW_ERROR are codes the table does not contain.
    EXPECT_EQ(seen.size(), 91u);
    EXPECT_EQ(findCommand(COM_OCCUPIED), nullptr);
    EXPECT_EQ(findCommand(PW_ERROR), nullptr);
}
