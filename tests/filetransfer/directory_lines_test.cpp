/*
 * Tests for turning a directory view reply into display text. They cover thousands-grouped sizes,
 * extension filters, padded file lines with a matched/total count, and the folder tree built from
 * the current path.
 */
#include <gtest/gtest.h>
#include "common/timestamp.h"
#include "filetransfer/directory_lines.h"

namespace kalto::filetransfer {
namespace {

TEST(DirectoryLines, SizesAreGroupedByThousands) {
    // Dots separate each group of three digits, up to the largest int32 value.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1.000"},
        {1234567, "1.234.567"}, {1000000, "1.000.000"}, {999999999, "999.999.999"},
        {1000000000, "1.000.000.000"}, {2147483647, "2.147.483.647"}, {1002003, "1.002.003"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(groupedSize(size), text) << size;
}

TEST(DirectoryLines, FiltersMatchTheExtensionWithoutLetterCase) {
    EXPECT_TRUE(matchesFilter("A.IWV", "*.*"));
    EXPECT_TRUE(matchesFilter("NOEXT", "*.*"));
    EXPECT_TRUE(matchesFilter("main.cpp", "*.CPP"));
    // Only the last extension counts. A name without a dot never matches a concrete extension,
    // though "*.*" still matches it.
    EXPECT_FALSE(matchesFilter("main.cpp.bak", "*.CPP"));
    EXPECT_FALSE(matchesFilter("CPP", "*.CPP"));
}

TEST(DirectoryLines, FileLinesArePaddedToTheLongestNamePlusThree) {
    DirectoryViewReply view;
    view.currentPath = "C:\\KALTO_R\\DATA";
    const int32_t stamp = encodeTimestamp({2024, 5, 6, 9, 7, 30});
    view.files = {{"24050607.IWV", 1234567, stamp}, {"A.CPP", 12, stamp}, {"LONGER_NAME.CPP", 1000, stamp}};
    const FileLines all = fileLines(view, "*.*");
    EXPECT_EQ(all.countText, "3/3");
    ASSERT_EQ(all.lines.size(), 3u);
    // The widest name, LONGER_NAME.CPP, has 15 characters, so names are padded to 18. The size is
    // right-aligned in 13 columns, followed by three spaces and the date as DD.MM.YYYY HH:MM.
    EXPECT_EQ(all.lines[0], "24050607.IWV      " + std::string("    1.234.567") + "   06.05.2024 09:07");
    EXPECT_EQ(all.lines[1], "A.CPP             " + std::string("           12") + "   06.05.2024 09:07");
    const FileLines sources = fileLines(view, "*.CPP");
    // The count is matched files over all files in the view: 2 of the 3 pass "*.CPP".
    EXPECT_EQ(sources.countText, "2/3");
    EXPECT_EQ(sources.names, (std::vector<std::string>{"A.CPP", "LONGER_NAME.CPP"}));
    EXPECT_EQ(sources.lines[1], "LONGER_NAME.CPP   " + std::string("        1.000") + "   06.05.2024 09:07");
}

TEST(DirectoryLines, TheTreeIsThePathChainWithTheSubDirectoriesBelowItsLastNode) {
    DirectoryViewReply view;
    view.currentPath = "C:\\KALTO_R";
    view.subDirectories = {"DATA", "LOG"};
    const auto nodes = treeNodes(view);
    // The chain C:, KALTO_R gives depths 0 and 1, and DATA and LOG follow at depth 2. Every path
    // ends in a backslash, and the subdirectory node LOG is flagged as a folder while the chain
    // node KALTO_R is not.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].caption, "C:");
    EXPECT_EQ(nodes[0].path, "C:\\");
    EXPECT_EQ(nodes[1].path, "C:\\KALTO_R\\");
    EXPECT_EQ(nodes[1].depth, 1);
    EXPECT_EQ(nodes[3].caption, "LOG");
    EXPECT_EQ(nodes[3].path, "C:\\KALTO_R\\LOG\\");
    EXPECT_EQ(nodes[3].depth, 2);
    EXPECT_TRUE(nodes[3].folder);
    EXPECT_FALSE(nodes[1].folder);
}

} // namespace
} // namespace kalto::filetransfer
