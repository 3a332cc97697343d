/*
 * Checks how log text is split into lines and what the log viewer reads from the file-access log.
 */
#include <gtest/gtest.h>
#include "app/log_lines.h"
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

TEST(LogLines, AnyLineEndAndNoEmptyLines) {
    using Lines = std::vector<std::string>;
    // Each of \r, \n and \r\n ends a line, empty lines are dropped, and a final line without an
    // ending is kept.
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\r\n\r\n\n\r", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n\r\nd\n", {"a", "b", "c", "d"}},
        {"\r\r\nx", {"x"}},
        {"no end", {"no end"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitNonEmptyLines(c.text), c.lines) << c.text;
}

TEST(LogLines, LinesOfAnyLength) {
    const std::string longLine(200000, 'L');
    const auto lines = splitNonEmptyLines("x\r\n" + longLine + "\r\ny");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], longLine);
}

TEST_F(FilesTest, ViewerShowsTheLogEntryLines) {
    EXPECT_TRUE(readFileAccessLogLines(files).empty());
    EXPECT_FALSE(logExists());
    // Opening a file in a missing directory fails and writes one access-log entry. Its time comes
    // from whatever clock the fixture provides.
    files.Open_File("Test --> TTest::Run", dir / "NOWHERE/x", "rb");
    const auto lines = readFileAccessLogLines(files);
    ASSERT_EQ(lines.size(), 7u);
    // The entry opens with a 76-underscore rule, and its open-file list is followed by a 46-dash
    // rule.
    EXPECT_EQ(lines[0], std::string(76, '_'));
    EXPECT_EQ(lines[1], "Entry Time / Date: 10:07:30 / 05.03.2024");
    EXPECT_EQ(lines[5], "Open Files:");
    EXPECT_EQ(lines[6], std::string(46, '-'));
    EXPECT_EQ(files.openFileCount(), 0);
}
