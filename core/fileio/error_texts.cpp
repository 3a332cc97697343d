/*
 * Maps a Windows-style file error code to its English message by a linear search of a fixed table;
 * the access log prints this message after the code.
 */
#include "fileio/error_texts.h"

namespace kalto {

namespace {
struct ErrorText {
    int code;
    const char* text;
};

// Each code appears once, so the first match is the only one; a code not listed here, such as any
// errno number passed through unmapped, gets no text in the log.
constexpr ErrorText kErrorTexts[] = {
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file. Too many open files!"},
    {5, "Access is denied."},
    {6, "The handle is invalid."},
    {15, "The system cannot find the drive specified."},
    {16, "The directory cannot be removed."},
    {17, "The system cannot move the file to a different disk drive."},
    {18, "There are no more files."},
    {19, "The media is write protected."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33, "The process cannot access the file because another process has locked a portion of the file."},
    {38, "Reached the end of the file."},
    {39, "The disk is full."},
    {80, "The file exists."},
    {82, "The directory or file cannot be created."},
    {108, "The disk is in use or locked by another process."},
    {110, "The system cannot open the device or file specified."},
    {112, "There is not enough space on the disk."},
    {123, "The filename, directory name, or volume label syntax is incorrect."},
    {145, "The directory is not empty."},
    {148, "The path specified cannot be used at this time."},
    {161, "The specified path is invalid."},
    {167, "Unable to lock a region of a file."},
    {183, "Cannot create a file when that file already exists."},
    {303, "The file cannot be opened because it is in the process of being deleted."},
    {998, "Invalid access to memory location."},
    {1784, "The supplied user buffer is not valid for the requested operation."},
};
} // namespace

const char* fileErrorText(int code) {
    for (const auto& entry : kErrorTexts)
        if (entry.code == code) return entry.text;
    // For an unlisted code the result is nullptr, not an empty string, so callers must test it
    // before appending, as formatAccessLogEntry does.
    return nullptr;
}

} // namespace kalto
