/*
 * Checks that ByteWriter writes little-endian integers, floats, raw bytes and counted strings, and
 * that ByteReader reads them back. Reader calls return optionals. A read that would run past the
 * end fails without moving the position, records how many bytes were missing and leaves the reader
 * failed for every later call.
 */
#include <gtest/gtest.h>
#include "common/byte_reader.h"
#include "common/byte_writer.h"

using namespace kalto;

TEST(ByteIo, WriterIsLittleEndianAndReaderReadsItBack) {
    ByteWriter w;
    w.i32(0x01020304).u8(0xAB).f32(1.5f).countedString("C:/D/");
    const auto& b = w.bytes();
    // The counted string "C:/D/" takes a 4-byte length of 6 (five characters plus the terminating
    // zero) and then 6 bytes, so its length starts at offset 9.
    ASSERT_EQ(b.size(), 4u + 1 + 4 + 4 + 6);
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(b[9], 6); // L = length + 1
    EXPECT_EQ(b.back(), 0);

    ByteReader r(b);
    EXPECT_EQ(*r.i32(), 0x01020304);
    EXPECT_EQ(*r.u8(), 0xAB);
    EXPECT_EQ(*r.f32(), 1.5f);
    EXPECT_EQ(*r.countedString(100), "C:/D/");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

// Three bytes against a four-byte read leave a shortfall of 1.
TEST(ByteIo, ShortReadFailsWithoutMovingAndReportsShortfall) {
    const uint8_t bytes[3] = {1, 2, 3};
    ByteReader r(bytes, sizeof bytes);
    EXPECT_FALSE(r.i32().has_value());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.shortfall(), 1u);
    EXPECT_EQ(r.position(), 0u);
    EXPECT_FALSE(r.u8().has_value()) << "a failed reader stays failed";
}

// A length of zero or less is refused. Since the length counts the terminator, max 10 allows a
// length of 11 but not 12.
TEST(ByteIo, CountedStringRefusesBadLengths) {
    struct Case { int32_t length; size_t max; bool ok; };
    const Case cases[] = {{0, 10, false}, {-5, 10, false}, {11, 10, true}, {12, 10, false}, {6, 10, true}};
    for (const auto& c : cases) {
        ByteWriter w;
        w.i32(c.length);
        for (int i = 0; i < std::max(c.length, 0); ++i) w.u8(i + 1 == c.length ? 0 : 'x');
        ByteReader r(w.bytes());
        EXPECT_EQ(r.countedString(c.max).has_value(), c.ok) << c.length;
    }
    // The length claims 50 bytes and only 3 follow, so the shortfall is 47.
    ByteWriter truncated;
    truncated.i32(50).raw("abc", 3);
    ByteReader r(truncated.bytes());
    EXPECT_FALSE(r.countedString(100).has_value());
    EXPECT_EQ(r.shortfall(), 47u);
}
