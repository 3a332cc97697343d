/*
 * Checks how Close_File and Flush_File report failures. A failed close or flush is logged as a
 * WriteFile error under the file's name, and the entry's open-file list shows who opened it. A
 * clean write, flush and close never creates the log.
 */
#include <sys/stat.h>
#include <unistd.h>
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

namespace {
const std::string kRoutine = "Test --> TTest::Run";
}

TEST_F(FilesTest, FailedCloseIsAWriteFailureOfTheFileUnderItsOpener) {
    const std::string name = dir / "c.dat";
    const FileHandle h = files.Open_File(kRoutine, name, "w+b");
    ASSERT_NE(h, kInvalidHandle);
    // Closed behind the layer's back, the layer's own close is refused by the system.
    ASSERT_EQ(::close(h), 0);
    EXPECT_FALSE(files.Close_File(h));
    // Even when close fails, the handle leaves the table, so the entry's open-file list is empty.
    EXPECT_EQ(files.openFileCount(), 0);
    EXPECT_NE(log().find("File: " + name + "\r\nWriteFile Error Message (Code=6): The handle is invalid.\r\n"
                         "Routine: " + kRoutine + "\r\nOpen Files:\r\n" + std::string(46, '-') + "\r\n"),
              std::string::npos);
    // A logged failure sets the mark that takeFileErrorMark reports.
    EXPECT_TRUE(files.takeFileErrorMark());
}

TEST_F(FilesTest, CleanCloseAndFlushLogNothing) {
    const FileHandle h = files.Open_File(kRoutine, dir / "d.dat", "w+b");
    ASSERT_NE(h, kInvalidHandle);
    ASSERT_TRUE(files.Write_To_File(kRoutine, "abc", 1, 3, h));
    EXPECT_TRUE(files.Flush_File(h));
    EXPECT_TRUE(files.Close_File(h));
    // The log is created only by the first entry.
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, FailedFlushIsAWriteFailureOfTheFileUnderItsOpener) {
    // A FIFO opens like a file but cannot be forced to a disk.
    const std::string name = dir / "pipe";
    // Opening the FIFO with r+b reads and writes, so the open does not wait for a peer. Flushing
    // it fails, and the error maps to 123.
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    const FileHandle h = files.Open_File("Unit --> TPipe::Open", name, "r+b");
    ASSERT_NE(h, kInvalidHandle);
    EXPECT_FALSE(files.Flush_File(h));
    EXPECT_NE(log().find("File: " + name + "\r\nWriteFile Error Message (Code=123): "), std::string::npos);
    // Unlike the failed close, the FIFO is still in the table, so its opener, mode and path appear
    // after the dashes.
    EXPECT_NE(log().find("Routine: Unit --> TPipe::Open\r\nOpen Files:\r\n" + std::string(46, '-') +
                         "\r\nUnit --> TPipe::Open , r+b , " + name + "\r\n"),
              std::string::npos);
    // A failed flush leaves the handle usable and closeable.
    EXPECT_TRUE(files.Close_File(h));
}
