/*
 * Checks how remote drive paths map onto a local directory tree and how `RemoteFiles` seeds,
 * lists, chunks and edits files. Each test uses a fresh `TempDir` as the root, with one
 * subdirectory per drive letter.
 */
#include <gtest/gtest.h>
#include <fstream>
#include "drives/remote_files.h"
#include "sim_test_support.h"

using namespace kalto::sim;
using kalto::sim::test::TempDir;

namespace {
// Seeding callback that returns the same pair for every time.
std::pair<double, double> water(double) { return {15.0, 20.0}; }
}

TEST(RemoteFiles, PathsStayInsideTheDrivesAndMatchWithoutLetterCase) {
    TempDir dir;
    RemoteFiles files(dir.path());
    files.seed(736682400, water);
    EXPECT_EQ(files.resolve("C:\\KALTO_R\\DATA"), dir.path() / "C" / "KALTO_R" / "DATA");
    EXPECT_EQ(files.resolve("c:\\kalto_r\\data\\"), dir.path() / "C" / "KALTO_R" / "DATA");
    // A path that climbs above its drive with ".." is refused, even when it first goes down a
    // level.
    EXPECT_FALSE(files.resolve("C:\\..\\..\\etc\\passwd"));
    EXPECT_FALSE(files.resolve("C:\\KALTO_R\\..\\..\\x"));
    // Unknown drive letters and paths without a drive are refused in the same way.
    EXPECT_FALSE(files.resolve("E:\\X"));
    EXPECT_FALSE(files.resolve("KALTO_R\\DATA"));
    EXPECT_EQ(files.remoteName(dir.path() / "C"), "C:\\");
    EXPECT_EQ(files.remoteName(dir.path() / "C" / "KALTO_R" / "DATA"), "C:\\KALTO_R\\DATA");
}

TEST(RemoteFiles, SeedingLeavesThreeHoursOfWaterFiles) {
    TempDir dir;
    RemoteFiles files(dir.path());
    // The listing is sorted, so each hour's .IWV comes before its .LIW, and seeding leaves three
    // consecutive hourly pairs.
    files.seed(736682400 + 1800, water); // 2024-05-06 10:30
    const auto listed = files.listFiles("C:\\KALTO_R\\DATA", false);
    const std::vector<std::string> expected = {
        "C:\\KALTO_R\\DATA\\24050607.IWV", "C:\\KALTO_R\\DATA\\24050607.LIW", "C:\\KALTO_R\\DATA\\24050608.IWV",
        "C:\\KALTO_R\\DATA\\24050608.LIW", "C:\\KALTO_R\\DATA\\24050609.IWV", "C:\\KALTO_R\\DATA\\24050609.LIW"};
    EXPECT_EQ(listed, expected);
    // 60 one-minute records: 24-byte header, 16-byte IWV and 24-byte LIW records.
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "C/KALTO_R/DATA/24050607.IWV"), 24u + 60 * 16);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "C/KALTO_R/DATA/24050607.LIW"), 24u + 60 * 24);
}

TEST(RemoteFiles, ChunksContinueForTheSameClientAndFileOnly) {
    TempDir dir;
    RemoteFiles files(dir.path());
    // Ten bytes more than one chunk, so the second read of client 1 is a short one.
    std::vector<uint8_t> data(RemoteFiles::kChunkSize + 10, 7);
    ASSERT_TRUE(files.writeFile("C:\\NEW\\DIR\\BIG.BIN", data, false)) << "missing directories are made";
    // `false` starts reading from the beginning. `true` continues from the position kept for this
    // client and this file.
    EXPECT_EQ(files.readChunk(1, "C:\\NEW\\DIR\\BIG.BIN", false).size(), RemoteFiles::kChunkSize);
    EXPECT_TRUE(files.readChunk(2, "C:\\NEW\\DIR\\BIG.BIN", true).empty()) << "another client has no position";
    EXPECT_EQ(files.readChunk(1, "C:\\NEW\\DIR\\BIG.BIN", true).size(), 10u);
    // A read shorter than a full chunk ends the position, so another continuation gets nothing.
    EXPECT_TRUE(files.readChunk(1, "C:\\NEW\\DIR\\BIG.BIN", true).empty()) << "the short chunk ended the file";
}

TEST(RemoteFiles, DirectoryViewListsSubdirectoriesAndFilesWithSizes) {
    TempDir dir;
    RemoteFiles files(dir.path());
    files.seed(736682400, water);
    ASSERT_TRUE(files.writeFile("C:\\KALTO_R\\NOTE.TXT", {'h', 'i'}, false));
    // The final `true` appends, which is why the file ends up three bytes long: "hi" followed by
    // "!".
    ASSERT_TRUE(files.writeFile("C:\\KALTO_R\\NOTE.TXT", {'!'}, true));
    const auto view = files.changeDirectory("C:\\KALTO_R\\");
    EXPECT_EQ(view.path, "C:\\KALTO_R");
    EXPECT_EQ(view.directories, (std::vector<std::string>{"CONFIG", "DATA", "LOG", "MDF"}));
    ASSERT_EQ(view.files.size(), 1u);
    EXPECT_EQ(view.files[0].name, "NOTE.TXT");
    EXPECT_EQ(view.files[0].size, 3);
    EXPECT_GT(view.files[0].modified, 0);
    EXPECT_EQ(files.viewOfDrive(1).path, "D:\\");
    EXPECT_TRUE(files.addDirectory("D:\\", "NEW"));
    // Directory names that would leave the parent are refused, and so is deleting a drive's root.
    EXPECT_FALSE(files.addDirectory("D:\\", "..")) << "names never climb";
    EXPECT_TRUE(files.rename("D:\\NEW", "D:\\OLD"));
    EXPECT_TRUE(files.deleteDirectory("D:\\OLD"));
    EXPECT_FALSE(files.deleteDirectory("D:\\")) << "a drive stays";
}
