/*
 * Tests the degree, minute and second field helpers and the binary location archive. The field
 * tests pass typed text through readDms and check how out-of-range values and hemisphere letters
 * come out. They then split decimal degrees back into parts and panel text. The archive tests use
 * a fixture that gives each test a fresh temporary directory, a Files object rooted there and a
 * LocationArchive over both. They add, overwrite and remove entries, then read the raw file to
 * check its layout: a 4-byte count followed by 60-byte records. The byte tests build archives in
 * memory with ByteWriter and parse them without touching disk.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include "common/byte_writer.h"
#include "fileio/files.h"
#include "positioner/astronomy/location_archive.h"
#include "positioner/astronomy/location_fields.h"
#include "../../fileio/temp_dir.h"

namespace kalto::astro {
namespace {

// Each case shows one rule. Latitude degrees of 95 come out as 89 and minutes of 75 as 59.
// Longitude degrees of 200 stop at 180 and seconds of 61 at 59. Unit marks after the numbers are
// accepted. Text that is negative, not a number or empty reads as 0. Only the upper-case letters
// "W" and "S" make the value negative.
TEST(LocationFields, degreesMinutesAndSecondsAreClamped) {
    struct Case {
        Axis axis;
        const char *degrees, *minutes, *seconds, *letter;
        Dms expected;
    };
    for (const Case c : {
             Case{Axis::Latitude, "95", "75", "30", "N", {89, 59, 30, false}},
             Case{Axis::Longitude, "200°", "12'", "61\"", "W", {180, 12, 59, true}},
             Case{Axis::Longitude, "7", "0", "0", "w", {7, 0, 0, false}},
             Case{Axis::Latitude, "-5", "x", "", "S", {0, 0, 0, true}},
             Case{Axis::Latitude, "50", "5", "9", "s", {50, 5, 9, false}},
         }) {
        const Dms d = readDms(c.axis, c.degrees, c.minutes, c.seconds, c.letter);
        EXPECT_EQ(d.degrees, c.expected.degrees) << c.degrees;
        EXPECT_EQ(d.minutes, c.expected.minutes) << c.minutes;
        EXPECT_EQ(d.seconds, c.expected.seconds) << c.seconds;
        EXPECT_EQ(d.negative, c.expected.negative) << c.letter;
    }
    // The match is exact and case-sensitive, so "w" yields "E" and "south" yields "N".
    EXPECT_EQ(hemisphere(Axis::Longitude, "w"), "E");
    EXPECT_EQ(hemisphere(Axis::Longitude, "W"), "W");
    EXPECT_EQ(hemisphere(Axis::Latitude, "south"), "N");
    // 50 + 30/60 + 36/3600 = 50 + 0.5 + 0.01 = 50.51, and the negative flag turns it into -50.51.
    EXPECT_DOUBLE_EQ(decimalDegrees({50, 30, 36, true}), -50.51);
}

TEST(LocationFields, decimalDegreesSplitToTheNearestSecond) {
    // -7.9999999 is 7°59'59.99964", which rounds to 60 seconds. The carry passes through the
    // minutes and gives 8°00'00".
    const Dms d = toDms(-7.9999999);
    EXPECT_EQ(d.degrees, 8);
    EXPECT_EQ(d.minutes, 0);
    EXPECT_EQ(d.seconds, 0);
    EXPECT_TRUE(d.negative);
    // 50.8 gives 48 minutes and 6.05 gives 3 minutes. A negative longitude takes the W letter. The
    // boolean argument of the part helpers selects zero padding to two digits.
    EXPECT_EQ(stationText(50.8, -6.05), "50\u00b048'00\" N, 06\u00b003'00\" W");
    EXPECT_EQ(degreesText(5, true), "05\u00b0");
    EXPECT_EQ(minutesText(5, false), "5'");
    EXPECT_EQ(secondsText(5, true), "05\"");
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The members are built in declaration order. dir must come first because files and archive take
// dir.path() while they are constructed.
class LocationArchiveTest : public ::testing::Test {
protected:
    kalto::testing::TempDir dir;
    Files files{dir.path()};
    LocationArchive archive{files, dir.path()};
};

TEST_F(LocationArchiveTest, addCreatesThenAppendsAndCounts) {
    EXPECT_FALSE(archive.exists());
    EXPECT_TRUE(archive.entries().empty());
    ASSERT_TRUE(archive.add({"Bonn", 50.73f, 7.1f}));
    ASSERT_TRUE(archive.add({"Tromso station on the hill above the fjord, north end", -69.65f, 18.96f}));
    const auto bytes = fileBytes(archive.path());
    // The file holds a 4-byte count plus two 60-byte records: 4 + 120 = 124 bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 * 60u);
    // The count's first byte is 2, so the count is stored low byte first.
    EXPECT_EQ(bytes[0], 2);
    // Offset 4 + 60 starts the second record. Its name byte 49 is the terminating zero of the
    // shortened name.
    EXPECT_EQ(bytes[4 + 60 + 49], 0); // the name is cut at 49 characters
    const auto all = archive.entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (LocationEntry{"Bonn", 50.73f, 7.1f}));
    EXPECT_EQ(all[1].name.size(), 49u);
    EXPECT_EQ(all[1].latitude, -69.65f);
    EXPECT_EQ(archive.entry(1)->longitude, 18.96f);
    // An index equal to the count is past the end and gives no entry.
    EXPECT_FALSE(archive.entry(2));
}

TEST_F(LocationArchiveTest, overwriteChangesOnlyTheSelectedEntry) {
    archive.add({"A", 1, 2});
    archive.add({"B", 3, 4});
    ASSERT_TRUE(archive.overwrite(1, {"C", 5, 6}));
    // Index 2 equals the count, so overwrite refuses instead of appending.
    EXPECT_FALSE(archive.overwrite(2, {"D", 7, 8}));
    EXPECT_EQ(archive.entries(), (std::vector<LocationEntry>{{"A", 1, 2}, {"C", 5, 6}}));
}

TEST_F(LocationArchiveTest, deleteWritesTheRestThroughTheTemporaryFile) {
    archive.add({"A", 1, 2});
    archive.add({"B", 3, 4});
    archive.add({"C", 5, 6});
    ASSERT_TRUE(archive.remove(1));
    EXPECT_EQ(archive.entries(), (std::vector<LocationEntry>{{"A", 1, 2}, {"C", 5, 6}}));
    // remove rewrites the remaining records through a file named kLocationTempName, and that file
    // must be gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir / kLocationTempName));
}

TEST_F(LocationArchiveTest, deletingTheOnlyEntryLeavesAnEmptyArchive) {
    archive.add({"Only", 1, 2});
    ASSERT_TRUE(archive.remove(0));
    // Removing the last entry keeps the file with a zero count rather than deleting it.
    EXPECT_EQ(fileBytes(archive.path()), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_TRUE(archive.entries().empty());
    // A second remove on the now empty archive has no index 0 to remove.
    EXPECT_FALSE(archive.remove(0));
}

// The count claims 5, but only one full 60-byte record and 30 more bytes follow. The partial
// record is dropped.
TEST(LocationArchiveBytes, aCountBeyondTheEntriesListsOnlyTheCompleteOnes) {
    ByteWriter w;
    w.i32(5);
    const auto entry = encodeLocationEntry({"Lindenberg", 52.2f, 14.1f});
    w.raw(entry.data(), entry.size());
    w.raw(entry.data(), 30);
    const auto bytes = w.take();
    const auto entries = parseLocationArchive(bytes);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "Lindenberg");
    // A count with all bits set, -1 as a signed 32-bit value, yields no entries.
    EXPECT_TRUE(parseLocationArchive(std::vector<uint8_t>{0xff, 0xff, 0xff, 0xff, 1, 2}).empty());
    // Two bytes cannot hold the 4-byte count, so nothing is parsed.
    EXPECT_TRUE(parseLocationArchive(std::vector<uint8_t>{1, 0}).empty());
}

// 64 bytes are a count of 1 and one 60-byte record filled with 'x'. The name is read as its first
// 49 characters.
TEST(LocationArchiveBytes, aNameWithoutItsNulIsCut) {
    std::vector<uint8_t> bytes{1, 0, 0, 0};
    bytes.resize(64, 'x');
    EXPECT_EQ(parseLocationArchive(bytes)[0].name, std::string(49, 'x'));
}

} // namespace
} // namespace kalto::astro
