/*
 * Checks the text that formatAccessLogEntry builds from an AccessLogEntry. Every line ends in
 * CRLF: a rule of underscores, the time and date, the file (or both files for move and copy), the
 * operation name with the code and its text, the routine, and then the open files after a rule of
 * dashes. Codes without a known text leave their message empty.
 */
#include <gtest/gtest.h>
#include "fileio/access_log_entry.h"
#include "fileio/files.h"

using namespace kalto;

namespace {
// Seventy-six underscores open each entry; forty-six dashes separate the header from the open-file
// list.
const std::string kUnderscores(76, '_');
const std::string kDashes(46, '-');
// Fields are year, month, day, hour, minute, second, which print as 10:07:30 / 05.03.2024.
const CalendarTime kTime{2024, 3, 5, 10, 7, 30};
} // namespace

TEST(AccessLogEntry, OpenInMissingDirectoryIsLaidOutLineByLine) {
    AccessLogEntry e;
    e.time = kTime;
    e.operation = kOpCreateFile;
    e.code = 3;
    e.fileName = "/data/none/KALTO.CFG";
    e.routine = "Files --> Files::Load_Config";
    EXPECT_EQ(formatAccessLogEntry(e), kUnderscores + "\r\n"
                                           "Entry Time / Date: 10:07:30 / 05.03.2024\r\n"
                                           "File: /data/none/KALTO.CFG\r\n"
                                           "CreateFile Error Message (Code=3): The system cannot find the path specified.\r\n"
                                           "Routine: Files --> Files::Load_Config\r\n"
                                           "Open Files:\r\n" +
                                           kDashes + "\r\n");
}

TEST(AccessLogEntry, MoveAndCopyNameBothFiles) {
    // Both two-file operations print a "Files:" line joined by -->>, but under different operation
    // names.
    for (int op : {kOpMoveFile, kOpCopyFile}) {
        AccessLogEntry e;
        e.time = kTime;
        e.operation = op;
        e.code = 32;
        e.fileName = "/t/TMP.BRT";
        e.secondFileName = "/d/X.BRT";
        const std::string text = formatAccessLogEntry(e);
        EXPECT_NE(text.find("\r\nFiles: /t/TMP.BRT -->> /d/X.BRT\r\n"), std::string::npos) << op;
        EXPECT_NE(text.find(std::string(op == kOpMoveFile ? "MoveFileEx " : "CopyFile ") +
                            "Error Message (Code=32): The process cannot access the file because it is being used "
                            "by another process.\r\n"),
                  std::string::npos);
    }
}

// Code 87 has no text, so its line ends right after the colon and blank.
TEST(AccessLogEntry, CodeWithoutTextEndsAfterTheBlank) {
    AccessLogEntry e;
    e.time = kTime;
    e.operation = kOpDeleteFile;
    e.code = 87;
    e.fileName = "x";
    EXPECT_NE(formatAccessLogEntry(e).find("\r\nDeleteFile Error Message (Code=87): \r\nRoutine: "), std::string::npos);
}

TEST(AccessLogEntry, OpenFilesFollowTheDashesInSlotOrder) {
    AccessLogEntry e;
    e.time = kTime;
    e.operation = kOpReadFile;
    e.code = 6;
    e.fileName = "No file info";
    // The list is printed verbatim and in order after the dashes.
    e.openFiles = {"A --> T::a , rb , /x/1", "B --> T::b , a+b , /x/2"};
    const std::string text = formatAccessLogEntry(e);
    const std::string tail = "Open Files:\r\n" + kDashes + "\r\nA --> T::a , rb , /x/1\r\nB --> T::b , a+b , /x/2\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find("\r\nFile: No file info\r\nReadFile Error Message (Code=6): The handle is invalid.\r\n"),
              std::string::npos);
}
