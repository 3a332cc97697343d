#pragma once
#include <string>

namespace kalto {

// Windows-style error codes the file access layer reports (and the error log prints).
enum FileErrorCode : int {
    kErrNone = 0,
    kErrFileNotFound = 2,
    kErrPathNotFound = 3,
    kErrTooManyOpenFiles = 4,
    kErrAccessDenied = 5,
    kErrInvalidHandle = 6,
    kErrNotSameDevice = 17,
    kErrWriteProtect = 19,
    kErrSharingViolation = 32,
    kErrFileExists = 80,
    kErrDiskFull = 112,
    kErrInvalidName = 123,
    kErrDirNotEmpty = 145,
};

// The Windows code for a POSIX errno; an errno without a counterpart is reported as its
// own number. ENOENT is always "file not found" here; see errnoToFileErrorForPath.
int errnoToFileError(int err);

// As errnoToFileError, but ENOENT becomes "path not found" when the directory that
// should hold `path` does not exist.
int errnoToFileErrorForPath(int err, const std::string& path);

} // namespace kalto
