/*
 * Checks small text helpers: leading-number parsing, CP1252 and UTF-8 conversion, IPv4 text with
 * the first octet in the lowest byte, splitting an operator message on '|', and printf-style
 * formatting into a std::string.
 */
#include <gtest/gtest.h>
#include "common/cformat.h"
#include "common/cp1252.h"
#include "common/ipv4.h"
#include "common/leading_number.h"
#include "common/operator_message.h"

using namespace kalto;

// Leading spaces are skipped and trailing text is ignored. Text without a number gives 0, and an
// integer too large for int32 is clamped to 2147483647.
TEST(LeadingNumber, TakesTheNumberAtTheStart) {
    EXPECT_DOUBLE_EQ(leadingFloat("  30.0 DEG"), 30.0);
    EXPECT_DOUBLE_EQ(leadingFloat("-12.37"), -12.37);
    EXPECT_DOUBLE_EQ(leadingFloat("DEG"), 0.0);
    EXPECT_DOUBLE_EQ(leadingFloat(""), 0.0);
    EXPECT_EQ(leadingInt(" 42 s"), 42);
    EXPECT_EQ(leadingInt("x1"), 0);
    EXPECT_EQ(leadingInt("99999999999"), 2147483647);
}

TEST(Cp1252, DegreeSignAndEuroCrossTheBoundary) {
    EXPECT_EQ(cp1252ToUtf8("\xB0"), "\xC2\xB0");
    EXPECT_EQ(utf8ToCp1252("\xC2\xB0"), "\xB0");
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(utf8ToCp1252("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(utf8ToCp1252("\xE4\xB8\x80"), "?"); // no 8-bit form
    EXPECT_EQ(utf8ToCp1252("a\xC3"), "a?");        // cut sequence
    // Builds every printable CP1252 code except the five codes in 0x80..0x9F that the standard
    // leaves unassigned, so the whole round trip must give back the same bytes.
    std::string all;
    for (int c = 0x20; c < 0x100; ++c)
        if (c < 0x80 || c >= 0xA0 || (c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D)) all += char(c);
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Ipv4, FirstOctetInLowestByte) {
    // 192 is 0xC0 and ends up in the lowest byte. Anything other than four dot-separated decimal
    // octets of 0..255 with nothing after them is refused.
    EXPECT_EQ(*ipv4FromText("192.168.0.1"), 0x0100A8C0u);
    EXPECT_EQ(ipv4ToText(0x0100A8C0u), "192.168.0.1");
    for (const char* bad : {"192.168.0", "256.1.1.1", "1.2.3.4.5", "a.b.c.d", "1..2.3", "1.2.3.4 "})
        EXPECT_FALSE(ipv4FromText(bad).has_value()) << bad;
}

TEST(OperatorMessage, SplitsLinesAndTitle) {
    // Only the first two '|' split the text, so the title keeps any later '|' characters.
    const auto m = splitOperatorMessage("Not connected to radiometer!| |No Connection");
    EXPECT_EQ(m.line1, "Not connected to radiometer!");
    EXPECT_EQ(m.line2, " ");
    EXPECT_EQ(m.title, "No Connection");
    EXPECT_EQ(splitOperatorMessage("Host IP: %s|a|b|c").title, "b|c");
}

TEST(CFormat, KeepsCFormats) {
    EXPECT_EQ(cformat("L.Time: %02d:%02d:%02d", 1, 2, 3), "L.Time: 01:02:03");
    EXPECT_EQ(cformat("%6.1f K", 273.16), " 273.2 K");
    // Output longer than any small fixed buffer still comes back whole.
    EXPECT_EQ(cformat("%s", std::string(1000, 'x').c_str()).size(), 1000u);
}
