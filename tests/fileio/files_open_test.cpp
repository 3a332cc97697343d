/*
 * Covers Open_File and the handle operations around it. It checks which failures are logged and
 * with what codes, that a missing file opened for reading is reported silently, and how modes
 * create, truncate and append. It also covers the fixed-size table of open files, reads, seeks and
 * length, existence and access checks, exclusion of other openers in this process, and that the
 * log is recreated after it is deleted.
 */
#include <cstring>
#include "fileio/files_fixture.h"

using namespace kalto;
using namespace kalto::testing;

namespace {
const std::string kRoutine = "Test --> TTest::Run";
}

TEST_F(FilesTest, MissingFileForReadingGivesInvalidHandleAndNoEntry) {
    // A missing file opened read-only returns an invalid handle but writes no entry and sets no
    // mark.
    EXPECT_EQ(files.Open_File(kRoutine, dir / "none.dat", "rb"), kInvalidHandle);
    EXPECT_FALSE(logExists());
    EXPECT_FALSE(files.takeFileErrorMark());
}

TEST_F(FilesTest, ReadWriteOpenInMissingDirectoryWritesExactEntry) {
    const std::string name = dir / "NOWHERE/KALTO.CFG";
    EXPECT_EQ(files.Open_File(kRoutine, name, "r+b"), kInvalidHandle);
    EXPECT_EQ(log(), kEntryStart +
                         "Entry Time / Date: 10:07:30 / 05.03.2024\r\n"
                         "File: " + name + "\r\n"
                         "CreateFile Error Message (Code=3): The system cannot find the path specified.\r\n"
                         "Routine: Test --> TTest::Run\r\n"
                         "Open Files:\r\n" +
                         std::string(46, '-') + "\r\n");
    // Taking the mark clears it, so a second take returns false.
    EXPECT_TRUE(files.takeFileErrorMark());
    EXPECT_FALSE(files.takeFileErrorMark());
}

TEST_F(FilesTest, EntryListsTheOpenFilesWithTheirDescriptions) {
    const FileHandle a = files.Open_File("Unit --> TA::First", dir / "a.dat", "w+b");
    const FileHandle b = files.Open_File("Unit --> TB::Second", dir / "b.dat", "a+b");
    ASSERT_NE(a, kInvalidHandle);
    ASSERT_NE(b, kInvalidHandle);
    // The failing open's entry lists both open files in opening order as "routine , mode , path".
    files.Open_File(kRoutine, dir / "NOWHERE/x", "rb");
    const std::string tail = std::string(46, '-') + "\r\n" + "Unit --> TA::First , w+b , " + (dir / "a.dat") + "\r\n" +
                             "Unit --> TB::Second , a+b , " + (dir / "b.dat") + "\r\n";
    const std::string text = log();
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    files.Close_File(a);
    files.Close_File(b);
    EXPECT_EQ(files.openFileCount(), 0);
}

TEST_F(FilesTest, UnknownCodeEndsItsLineAfterTheBlank) {
    // The arguments are code, file name, operation, routine and quiet flag.
    files.Log_File_Access_Error(87, dir / "x", kOpCreateFile, kRoutine, false);
    EXPECT_NE(log().find("\r\nCreateFile Error Message (Code=87): \r\nRoutine: "), std::string::npos);
}

TEST_F(FilesTest, QuietLoggingWritesNothing) {
    // Quiet logging skips both the entry and the mark.
    files.Log_File_Access_Error(5, dir / "x", kOpMoveFile, kRoutine, true);
    EXPECT_FALSE(logExists());
    EXPECT_FALSE(files.takeFileErrorMark());
}

TEST_F(FilesTest, TwoHundredFirstOpenIsRefusedWithCodeFour) {
    std::vector<FileHandle> handles;
    // Every slot of the table is filled, so the next open is refused with code 4 before any file
    // is created.
    for (int i = 0; i < Files::kTableSize; ++i) {
        handles.push_back(files.Open_File(kRoutine, dir / ("f" + std::to_string(i)), "w+b"));
        ASSERT_NE(handles.back(), kInvalidHandle) << i;
    }
    EXPECT_EQ(files.Open_File(kRoutine, dir / "one-too-many", "w+b"), kInvalidHandle);
    EXPECT_FALSE(pathExists(dir / "one-too-many"));
    const std::string text = log();
    EXPECT_NE(text.find("CreateFile Error Message (Code=4): The system cannot open the file. Too many open files!\r\n"),
              std::string::npos);
    // The refusal entry lists every open file, up to the last one opened.
    EXPECT_NE(text.find(kRoutine + " , w+b , " + (dir / "f199") + "\r\n"), std::string::npos);
    EXPECT_EQ(entryCount(), 1);

    // Closing any one handle frees a slot that the next open can take.
    files.Close_File(handles[7]);
    const FileHandle again = files.Open_File(kRoutine, dir / "fits-now", "w+b");
    EXPECT_NE(again, kInvalidHandle);
    handles[7] = again;
    for (FileHandle h : handles) files.Close_File(h);
    EXPECT_EQ(files.openFileCount(), 0);
}

TEST_F(FilesTest, ModesCreateTruncateAndAppend) {
    const std::string name = dir / "data.bin";
    // r+b does not create a missing file.
    EXPECT_EQ(files.Open_File(kRoutine, name, "r+b"), kInvalidHandle); // must exist

    FileHandle h = files.Open_File(kRoutine, name, "w+b");
    ASSERT_NE(h, kInvalidHandle);
    // Arguments are element size then count, as with fwrite: 1 × 6 bytes here and 2 × 1 below.
    ASSERT_TRUE(files.Write_To_File(kRoutine, "abcdef", 1, 6, h));
    files.Close_File(h);

    h = files.Open_File(kRoutine, name, "a+b");
    ASSERT_NE(h, kInvalidHandle);
    // a+b starts at the end of the existing 6 bytes.
    EXPECT_EQ(files.Seek_In_File(h, 0, SeekOrigin::Current), 6);
    ASSERT_TRUE(files.Write_To_File(kRoutine, "gh", 2, 1, h));
    files.Close_File(h);
    EXPECT_EQ(readAll(name), "abcdefgh");

    h = files.Open_File(kRoutine, name, "w+b");
    ASSERT_NE(h, kInvalidHandle);
    // w+b truncates the existing 8 bytes to 0.
    EXPECT_EQ(files.Get_File_Length(h), 0);
    files.Close_File(h);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, ReadSeekLengthAndEndOfFile) {
    const std::string name = dir / "r.bin";
    writeAll(name, "0123456789");
    const FileHandle h = files.Open_File(kRoutine, name, "rb");
    ASSERT_NE(h, kInvalidHandle);
    char buf[4] = {};
    size_t got = 0;
    // got counts bytes, not elements: 2 elements of 2 bytes give 4.
    EXPECT_TRUE(files.Read_From_File(kRoutine, buf, 2, 2, h, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(files.Get_File_Length(h), 10);
    EXPECT_EQ(files.Seek_In_File(h, 0, SeekOrigin::Current), 4); // length leaves the position alone
    EXPECT_FALSE(files.Is_End_Of_File(h));
    EXPECT_EQ(files.Seek_In_File(h, 4, SeekOrigin::Current), 8);
    // From position 8 of 10, only 2 bytes remain; a short read still returns true.
    EXPECT_TRUE(files.Read_From_File(kRoutine, buf, 1, 4, h, &got)); // short read at the end
    EXPECT_EQ(got, 2u);
    EXPECT_TRUE(files.Is_End_Of_File(h));
    EXPECT_FALSE(files.Read_From_File(kRoutine, buf, 1, 4, h, &got)); // nothing left: false, no entry
    EXPECT_EQ(got, 0u);
    // Three back from the end of a 10-byte file is position 7.
    EXPECT_EQ(files.Seek_In_File(h, -3, SeekOrigin::End), 7);
    files.Close_File(h);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, ReadOnReadOnlyHandleWriteFailsAndIsLoggedWithoutFileName) {
    const std::string name = dir / "ro.bin";
    writeAll(name, "x");
    const FileHandle h = files.Open_File(kRoutine, name, "rb");
    ASSERT_NE(h, kInvalidHandle);
    // Writing through a read-only handle fails with code 6. The entry names "No file info" instead
    // of the path, while the handle still shows as open.
    EXPECT_FALSE(files.Write_To_File("Unit --> TW::Write", "y", 1, 1, h));
    const std::string text = log();
    EXPECT_NE(text.find("\r\nFile: No file info\r\nWriteFile Error Message (Code=6): The handle is invalid.\r\n"
                        "Routine: Unit --> TW::Write\r\n"),
              std::string::npos);
    EXPECT_NE(text.find(kRoutine + " , rb , " + name + "\r\n"), std::string::npos); // still listed as open
    files.Close_File(h);
}

TEST_F(FilesTest, DirectoryIsNotAFile) {
    // A directory opened as a file is reported as code 5.
    EXPECT_EQ(files.Open_File(kRoutine, dir / "LOG", "rb"), kInvalidHandle);
    EXPECT_NE(log().find("(Code=5): Access is denied."), std::string::npos);
}

TEST_F(FilesTest, ExistsAndAccessCheck) {
    const std::string name = dir / "e.dat";
    EXPECT_FALSE(files.File_Exists(kRoutine, name));
    EXPECT_FALSE(files.File_Exists(kRoutine, dir / "NOWHERE/e.dat"));
    // Check_File_Access returns a code: 2 for a missing file, 3 for a missing directory, 32 for a
    // held file and 0 when the file can be opened.
    EXPECT_EQ(files.Check_File_Access(name), 2);
    EXPECT_EQ(files.Check_File_Access(dir / "NOWHERE/e.dat"), 3);
    writeAll(name, "1");
    EXPECT_TRUE(files.File_Exists(kRoutine, name));
    EXPECT_EQ(files.Check_File_Access(name), 0);
    EXPECT_FALSE(logExists());
}

TEST_F(FilesTest, OpenFileExcludesEveryOtherOpenerInThisProcess) {
    const std::string name = dir / "held.dat";
    writeAll(name, "keep");
    const FileHandle h = files.Open_File(kRoutine, name, "rb");
    ASSERT_NE(h, kInvalidHandle);
    // A handle open in this process makes the file busy (32) even for reading, until it is closed.
    EXPECT_EQ(files.Check_File_Access(name), 32);
    files.Close_File(h);
    EXPECT_EQ(files.Check_File_Access(name), 0);
}

TEST_F(FilesTest, DeletingTheLogThenFailingAgainStartsANewLogWithOneEntry) {
    files.Open_File(kRoutine, dir / "NOWHERE/a", "rb");
    files.Open_File(kRoutine, dir / "NOWHERE/b", "rb");
    EXPECT_EQ(entryCount(), 2);
    // Once the log file is deleted, the next entry starts a new file that begins with the entry
    // rule at offset 0.
    EXPECT_TRUE(files.Delete_File("Main --> TMatrixFile::DeleteLog", files.logFilePath()));
    EXPECT_FALSE(logExists());
    files.Open_File(kRoutine, dir / "NOWHERE/c", "rb");
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(log().find(kEntryStart), 0u);
}
