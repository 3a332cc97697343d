/*
 * Tests the serial frame format, a two-byte length, the data and two check bytes, its split into
 * blocks for the two-line transfer, and time limits that may end after midnight.
 */
#include <gtest/gtest.h>
#include <string_view>
#include "link/serial/day_clock.h"
#include "link/serial/serial_frame.h"
#include "link/serial/two_line_transfer.h"

namespace kalto {
namespace {

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(SerialFrame, CheckBytesOfAbc) {
    const auto frame = frameMessage(bytesOf("abc"));
    ASSERT_TRUE(frame);
    // The length 3 comes lowest byte first, then the data, then the two check bytes.
    EXPECT_EQ(*frame, (std::vector<uint8_t>{0x03, 0x00, 'a', 'b', 'c', 0x29, 0x59}));
    const auto data = frameData(*frame);
    ASSERT_TRUE(data);
    EXPECT_EQ(std::vector<uint8_t>(data->begin(), data->end()), bytesOf("abc"));
}

TEST(SerialFrame, RefusesDamagedAndOverlongFrames) {
    auto frame = *frameMessage(bytesOf("abc"));
    frame[3] ^= 1;
    // One flipped data bit, or a missing last byte, makes frameData refuse the frame.
    EXPECT_FALSE(frameData(frame));
    const auto whole = *frameMessage(bytesOf("abc"));
    EXPECT_FALSE(frameData(std::span(whole).first(6)));
    // kMaxMessageBytes is accepted and one more byte is not; a length prefix of 0xFFFF is refused
    // on its own.
    EXPECT_FALSE(frameMessage(std::vector<uint8_t>(kMaxMessageBytes + 1)));
    EXPECT_TRUE(frameMessage(std::vector<uint8_t>(kMaxMessageBytes)));
    const std::vector<uint8_t> overlong{0xFF, 0xFF};
    EXPECT_FALSE(frameDataLength(overlong));
}

TEST(SerialFrame, TwoLineBlockSizes) {
    struct Case {
        size_t dataBytes;
        std::vector<size_t> blocks;
    };
    // The first block takes up to 14 frame bytes plus the 2 repeated length bytes, later blocks up
    // to 14: 11 data bytes make a 15-byte frame, split as 14 + 2 and 1.
    const Case cases[] = {
        {0, {6}}, {9, {15}}, {10, {16}}, {11, {16, 1}}, {24, {16, 14}}, {25, {16, 14, 1}},
    };
    for (const auto& c : cases) {
        const auto frame = *frameMessage(std::vector<uint8_t>(c.dataBytes, 7));
        const auto blocks = twoLineBlocks(frame);
        std::vector<size_t> sizes;
        for (const auto& b : blocks) sizes.push_back(b.size());
        EXPECT_EQ(sizes, c.blocks) << c.dataBytes << " data bytes";
        // The first block ends with the length again.
        EXPECT_EQ(blocks[0][blocks[0].size() - 2], frame[0]);
        EXPECT_EQ(blocks[0].back(), frame[1]);
    }
}

TEST(SerialTimeLimit, PassesAcrossMidnight) {
    // The limit ends 50 ms after midnight, and passed() turns true only strictly after that, as
    // 1100 against 1101 shows without midnight.
    const int32_t start = kMillisecondsPerDay - 50; // 23:59:59.950
    const TimeLimit limit{start, 100};
    struct Case {
        int32_t now;
        bool passed;
    };
    const Case cases[] = {
        {start, false}, {kMillisecondsPerDay - 1, false}, {10, false}, {50, false}, {51, true}, {5000, true},
    };
    for (const auto& c : cases) EXPECT_EQ(limit.passed(c.now), c.passed) << c.now;
    EXPECT_FALSE((TimeLimit{1000, 100}.passed(1100)));
    EXPECT_TRUE((TimeLimit{1000, 100}.passed(1101)));
}

} // namespace
} // namespace kalto
