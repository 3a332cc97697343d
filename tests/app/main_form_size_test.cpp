/*
 * Checks the main window sizes: the 21 screen-size choices and the sizes they stand for, the
 * minimum layout size, and the 12-byte MainFormSize.DAT codec. The codec refuses unusable
 * contents. The file tests load and save that codec through the fixture's CONFIG directory.
 */
#include <gtest/gtest.h>
#include "app/main_form_size.h"
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

TEST(MainFormSize, TwentyOneChoices) {
    const auto choices = screenSizeChoices();
    ASSERT_EQ(choices.size(), 21u);
    // Each choice's number equals its place in the list.
    for (size_t i = 0; i < choices.size(); ++i) EXPECT_EQ(choices[i].choice, static_cast<int32_t>(i));
    const struct {
        int choice, width, height;
    } spots[] = {{1, 1024, 768}, {3, 1280, 720}, {6, 1280, 854}, {9, 1366, 768}, {13, 1600, 1200}, {17, 2048, 1080},
                 {20, 2560, 2048}};
    for (const auto& s : spots) {
        const MainFormSize size = sizeForChoice(s.choice, 1, 1);
        EXPECT_EQ(size.width, s.width) << s.choice;
        EXPECT_EQ(size.height, s.height) << s.choice;
    }
    // Choice 0 takes the screen size passed in. For the fixed choices above, the screen size 1 by
    // 1 has no effect.
    const MainFormSize automatic = sizeForChoice(0, 1920, 1200);
    EXPECT_EQ(automatic.choice, 0);
    EXPECT_EQ(automatic.width, 1920);
    EXPECT_EQ(automatic.height, 1200);
}

TEST(MainFormSize, LayoutNeverBelow1024By720) {
    const struct {
        int w, h, lw, lh;
    } cases[] = {{800, 600, 1024, 720}, {1024, 768, 1024, 768}, {1280, 600, 1280, 720}, {900, 1000, 1024, 1000}};
    for (const auto& c : cases) {
        const LayoutSize l = layoutSizeFor(c.w, c.h);
        EXPECT_EQ(l.width, c.lw);
        EXPECT_EQ(l.height, c.lh);
    }
}

TEST(MainFormSize, ThreeLittleEndianIntegers) {
    const auto bytes = encodeMainFormSize({1, 1024, 768});
    // Each integer is little-endian: 1024 is 0x400, so its bytes are 00 04 00 00, and 768 gives 00
    // 03 00 00.
    const std::array<uint8_t, 12> expected = {1, 0, 0, 0, 0x00, 0x04, 0, 0, 0x00, 0x03, 0, 0};
    EXPECT_EQ(bytes, expected);
    const auto decoded = decodeMainFormSize(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 1024);
    EXPECT_EQ(decoded->height, 768);
}

TEST(MainFormSize, UnusableContentsAreRefused) {
    const auto good = encodeMainFormSize({2, 1152, 768});
    // Refused: 11 bytes, one short of 12; choice 21, one past the last; a negative choice; a zero
    // width; a negative height.
    EXPECT_FALSE(decodeMainFormSize(std::span(good.data(), 11)));
    EXPECT_FALSE(decodeMainFormSize(encodeMainFormSize({21, 1024, 768})));
    EXPECT_FALSE(decodeMainFormSize(encodeMainFormSize({-1, 1024, 768})));
    EXPECT_FALSE(decodeMainFormSize(encodeMainFormSize({1, 0, 768})));
    EXPECT_FALSE(decodeMainFormSize(encodeMainFormSize({1, 1024, -768})));
}

class MainFormSizeFileTest : public FilesTest {
protected:
    MainFormSizeFileTest() : dirs(WorkDirs::below(dir.path())) { dirs.create(); }
    WorkDirs dirs;
};

TEST_F(MainFormSizeFileTest, SmallStoredSizeIsLaidOutAtTheMinimum) {
    // The stored 800 by 600 loads unchanged; only the layout raises it to the minimum.
    writeAll(dirs.config + "MainFormSize.DAT", std::string("\x00\x00\x00\x00\x20\x03\x00\x00\x58\x02\x00\x00", 12));
    const auto stored = loadMainFormSize(files, dirs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, 800);
    EXPECT_EQ(stored->height, 600);
    const LayoutSize l = layoutSizeFor(stored->width, stored->height);
    EXPECT_EQ(l.width, 1024);
    EXPECT_EQ(l.height, 720);
}

TEST_F(MainFormSizeFileTest, SaveWritesTheFileAnewAndMissingFileIsSilent) {
    EXPECT_FALSE(loadMainFormSize(files, dirs));
    // After the save, the file is 12 bytes, not the 40 it held, so the save shortens the file
    // rather than overwriting its start.
    writeAll(dirs.config + "MainFormSize.DAT", std::string(40, 'z'));
    ASSERT_TRUE(saveMainFormSize(files, dirs, {9, 1366, 768}));
    EXPECT_EQ(readAll(dirs.config + "MainFormSize.DAT").size(), 12u);
    const auto loaded = loadMainFormSize(files, dirs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->choice, 9);
    EXPECT_EQ(loaded->width, 1366);
    EXPECT_FALSE(logExists());
}
