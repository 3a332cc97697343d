/*
 * Checks by table the pure name rules: how hourly names map to daily names, host-stamped renaming,
 * parsing of archive dates and directories, and the shortening and labels shown for data-file
 * settings.
 */
#include <gtest/gtest.h>
#include "datafiles/daily_naming.h"
#include "datafiles/data_file_settings.h"
#include "test_support.h"

namespace kalto {
namespace {

// Two forms join: an 8-digit stem becomes its first 6 digits, and a name of the form
// "prefix_YYMMDD_hhmmss" becomes "prefix_YYMMDD"; any other form gives no daily name.
TEST(DailyNaming, DailyNames) {
    const struct {
        const char* hourly;
        const char* daily; // "" = not joined
    } cases[] = {
        {"/d/24050607.BRT", "/d/240506.BRT"},
        {"/d/MEAS_240506_070809.BRT", "/d/MEAS_240506.BRT"},
        {"MEAS_240506_070809.HKD", "MEAS_240506.HKD"},
        {"/d/2405060.BRT", ""},             // stem of 7
        {"/d/MEAS24050607.BRT", ""},        // no "_"
        {"/d/MEAS_X_240506_070809.BRT", ""}, // the first "_" separates: 15 characters follow
        {"/d/MEAS_2405060_70809.BRT", ""},  // seventh character not "_"
        {"/d/A_240506_0708091.BRT", ""},    // 14 characters after "_"
    };
    for (const auto& c : cases) {
        const auto daily = dailyFileName(c.hourly);
        EXPECT_EQ(daily.value_or(""), c.daily) << c.hourly;
    }
}

// Only the file name's underscores become dashes, so "/d_x/" keeps its own, and a non-digit in the
// date refuses the rename.
TEST(DailyNaming, HostTimeStampedNamesAreRenamed) {
    EXPECT_EQ(inconsistentNameReplacement("/d/MEAS_240506_070809.BRT").value_or(""), "/d/MEAS-240506-070809.BRT");
    EXPECT_EQ(inconsistentNameReplacement("/d_x/A_B_240506_070809.HKD").value_or(""), "/d_x/A-B-240506-070809.HKD");
    EXPECT_FALSE(inconsistentNameReplacement("/d/24050607.BRT"));
    EXPECT_FALSE(inconsistentNameReplacement("/d/MEAS_24050a_070809.BRT"));
}

// Day 32, month 13 and day 00 are rejected, as is a name with a leading dot; a trailing .ASC still
// parses.
TEST(DailyNaming, ArchiveNames) {
    const struct {
        const char* name;
        bool parsed;
        int year, hour;
        const char* month;
        const char* day;
    } cases[] = {
        {"24050623.BRT", true, 2024, 23, "05", "06"},
        {"MEAS_240506_070809.BRT", true, 2024, 7, "05", "06"},
        {"MEAS24050607.BRT", true, 2024, 7, "05", "06"},
        {"24050607.BRT.ASC", true, 2024, 7, "05", "06"},
        {"NOTES.TXT", false, 0, 0, "", ""},
        {"24053207.BRT", false, 0, 0, "", ""},
        {"24130107.BRT", false, 0, 0, "", ""},
        {"24050007.BRT", false, 0, 0, "", ""},
        {"X_24050607.BRT", true, 2024, 7, "05", "06"},
        {".24050607.BRT", false, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto a = parseArchiveName(c.name);
        ASSERT_EQ(a.has_value(), c.parsed) << c.name;
        if (!a) continue;
        EXPECT_EQ(a->year, c.year) << c.name;
        EXPECT_EQ(a->hour, c.hour) << c.name;
        EXPECT_EQ(a->month, c.month) << c.name;
        EXPECT_EQ(a->day, c.day) << c.name;
    }
    EXPECT_EQ(parseArchiveName("MEAS_240506_070809.BRT")->fileTime, test::stamp(2024, 5, 6, 7));
}

TEST(DailyNaming, ArchiveDirectories) {
    const auto a = *parseArchiveName("24050623.BRT");
    // Daily level adds a D level below the year and month levels.
    EXPECT_EQ(archiveDirectory("/w/DATA/", a, true), "/w/DATA/Y2024/M05/D06/");
    EXPECT_EQ(archiveDirectory("/w/DATA/", a, false), "/w/DATA/Y2024/M05/");
}

// Up to 45 characters a path is kept; longer ones lose leading components behind "/.../", and a
// single long component is cut to 39 characters so that 5 + 39 + 1 stays at 45.
TEST(DataFileSettings, DirectoryShortening) {
    EXPECT_EQ(shortenDirectory("/home/op/DATA/"), "/home/op/DATA/");
    const std::string exactly45(45, 'a');
    EXPECT_EQ(shortenDirectory(exactly45), exactly45);
    const std::string longPath = "/home/operator/Campaigns/2024/Measurements/Station/DATA/";
    const std::string shown = shortenDirectory(longPath);
    EXPECT_EQ(shown, "/.../2024/Measurements/Station/DATA/");
    EXPECT_LE(shown.size(), 45u);
    const std::string noSlash = "/" + std::string(60, 'x') + "/";
    EXPECT_EQ(shortenDirectory(noSlash), "/.../" + std::string(39, 'x') + "/");
}

// Default settings report automatic storing and archiving as enabled.
TEST(DataFileSettings, Labels) {
    DataFileSettings s;
    s.dataDirectory = "/w/DATA/";
    s.autoAscii = false;
    s.archiveDaily = false;
    const auto l = dataFileLabels(s);
    EXPECT_EQ(l.autoStore, "YES");
    EXPECT_EQ(l.autoAscii, "NO");
    EXPECT_EQ(l.archiveEnabled, "YES");
    EXPECT_EQ(l.archiveLevel, "MONTHLY");
}

} // namespace
} // namespace kalto
