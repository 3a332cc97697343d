/*
 * Builds the text of one file access error log entry: a 76-underscore rule, the time and date, the
 * file name or both names of a move or copy, the operation text with the error code and its
 * message, the routine, and the open-file descriptions under a 46-dash rule.
 */
#include "fileio/access_log_entry.h"
#include "common/cformat.h"
#include "fileio/error_texts.h"
#include "fileio/files.h"

namespace kalto {

namespace {
constexpr const char* kLineEnd = "\r\n";

struct OperationText {
    int operation;
    const char* text;
};

constexpr OperationText kOperationTexts[] = {
    {kOpCreateFile, "CreateFile "}, {kOpMoveFile, "MoveFileEx "}, {kOpWriteFile, "WriteFile "},
    {kOpReadFile, "ReadFile "},     {kOpFileExist, "FileExist "}, {kOpAccessFile, "AccessFile "},
    {kOpDeleteFile, "DeleteFile "}, {kOpCopyFile, "CopyFile "},
};

bool namesTwoFiles(int operation) { return operation == kOpMoveFile || operation == kOpCopyFile; }
} // namespace

const char* fileOperationText(int operation) {
    for (const auto& entry : kOperationTexts)
        if (entry.operation == operation) return entry.text;
    // An unknown operation gives an empty string, so the error line then starts directly with
    // "Error Message".
    return "";
}

std::string formatAccessLogEntry(const AccessLogEntry& e) {
    std::string out(76, '_');
    out += kLineEnd;
    out += cformat("Entry Time / Date: %02d:%02d:%02d / %02d.%02d.%04d", e.time.hour, e.time.minute, e.time.second,
                   e.time.day, e.time.month, e.time.year);
    out += kLineEnd;
    if (namesTwoFiles(e.operation))
        out += "Files: " + e.fileName + " -->> " + e.secondFileName;
    else
        out += "File: " + e.fileName;
    out += kLineEnd;
    out += fileOperationText(e.operation);
    out += cformat("Error Message (Code=%d): ", e.code);
    // A code without a text leaves the line ending after the colon, for example "Error Message
    // (Code=7): ".
    if (const char* text = fileErrorText(e.code)) out += text;
    out += kLineEnd;
    out += "Routine: " + e.routine + kLineEnd;
    out += std::string("Open Files:") + kLineEnd;
    out += std::string(46, '-') + kLineEnd;
    for (const auto& description : e.openFiles) out += description + kLineEnd;
    return out;
}

} // namespace kalto
