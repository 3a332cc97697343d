/*
 * Checks the path operations of Files: delete, move and copy. Deleting a missing file succeeds
 * without an entry, while a directory is refused with code 5. Move and copy overwrite their
 * target, and a failure is logged with both names on one line unless the quiet flag is set. A move
 * across file systems copies the data and then removes the source.
 */
#include <sys/stat.h>
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

namespace {
const std::string kRoutine = "Test --> TTest::Run";
}

TEST_F(FilesTest, DeleteOfMissingFileSucceedsSilently) {
    // Deleting a missing file counts as success and logs nothing.
    EXPECT_TRUE(files.Delete_File(kRoutine, dir / "never-was.dat"));
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, DeleteRemovesTheFileAndRefusesADirectory) {
    writeAll(dir / "d.dat", "x");
    EXPECT_TRUE(files.Delete_File(kRoutine, dir / "d.dat"));
    EXPECT_FALSE(pathExists(dir / "d.dat"));
    EXPECT_FALSE(files.Delete_File(kRoutine, dir / "LOG"));
    EXPECT_NE(log().find("File: " + (dir / "LOG") + "\r\nDeleteFile Error Message (Code=5): Access is denied.\r\n"),
              std::string::npos);
}

TEST_F(FilesTest, MoveReplacesTheTarget) {
    writeAll(dir / "src.dat", "new");
    writeAll(dir / "dst.dat", "old and longer");
    // Arguments are source, target, routine and quiet flag. The existing target is replaced, not
    // refused.
    EXPECT_TRUE(files.Move_File(dir / "src.dat", dir / "dst.dat", kRoutine, false));
    EXPECT_FALSE(pathExists(dir / "src.dat"));
    EXPECT_EQ(readAll(dir / "dst.dat"), "new");
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, FailedMoveNamesBothFilesAndQuietMoveLogsNothing) {
    const std::string target = dir / "DATA/x.dat";
    // The quiet flag suppresses the entry but not the failure.
    EXPECT_FALSE(files.Move_File(dir / "missing.dat", target, kRoutine, true));
    EXPECT_FALSE(logExists());
    EXPECT_FALSE(files.Move_File(dir / "missing.dat", target, kRoutine, false));
    EXPECT_NE(log().find("Files: " + (dir / "missing.dat") + " -->> " + target +
                         "\r\nMoveFileEx Error Message (Code=2): The system cannot find the file specified.\r\n"),
              std::string::npos);
}

TEST_F(FilesTest, MoveIntoMissingDirectoryIsPathNotFound) {
    writeAll(dir / "src.dat", "x");
    EXPECT_FALSE(files.Move_File(dir / "src.dat", dir / "NOWHERE/x.dat", kRoutine, false));
    EXPECT_NE(log().find("MoveFileEx Error Message (Code=3): "), std::string::npos);
    // A failed move leaves the source in place.
    EXPECT_TRUE(pathExists(dir / "src.dat"));
}

TEST_F(FilesTest, MoveAcrossFileSystemsCopiesAndRemovesTheSource) {
    struct stat here {}, shm {};
    // The test runs only when /dev/shm is a different device from the temporary directory, so that
    // a plain rename cannot do the move.
    if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at /dev/shm";
    TempDir other("/dev/shm");
    if (!other.valid()) GTEST_SKIP() << "/dev/shm not writable";
    // 300 KiB makes the copy loop run more than once, and the stale, shorter target must be fully
    // replaced.
    const std::string content(300 * 1024, 'k'); // more than one copy buffer
    writeAll(dir / "big.dat", content);
    writeAll(other / "big.dat", "stale");
    EXPECT_TRUE(files.Move_File(dir / "big.dat", other / "big.dat", kRoutine, false));
    EXPECT_FALSE(pathExists(dir / "big.dat"));
    EXPECT_EQ(readAll(other / "big.dat"), content);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, CopyOverwritesAndKeepsTheSource) {
    writeAll(dir / "a.dat", "first");
    writeAll(dir / "b.dat", "something longer");
    EXPECT_TRUE(files.Copy_File(dir / "a.dat", dir / "b.dat", kRoutine, false));
    EXPECT_EQ(readAll(dir / "a.dat"), "first");
    EXPECT_EQ(readAll(dir / "b.dat"), "first");
    EXPECT_FALSE(files.Copy_File(dir / "gone.dat", dir / "c.dat", kRoutine, false));
    EXPECT_NE(log().find("Files: " + (dir / "gone.dat") + " -->> " + (dir / "c.dat") +
                         "\r\nCopyFile Error Message (Code=2): "),
              std::string::npos);
    // A failed copy leaves no partial target behind.
    EXPECT_FALSE(pathExists(dir / "c.dat"));
}
