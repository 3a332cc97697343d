#include "fileio/error_codes.h"
#include <cerrno>
#include <sys/stat.h>

namespace kalto {

namespace {
struct ErrnoCode {
    int err;
    int code;
};

// Besides the obvious pairs, every errno a file call can plausibly give whose number
// equals a code with a different meaning in the error text table is mapped here, so that
// the log never prints, say, "Access is denied." for EIO (errno 5).
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, kErrFileNotFound},
    {ENOTDIR, kErrPathNotFound},
    {EMFILE, kErrTooManyOpenFiles},
    {ENFILE, kErrTooManyOpenFiles},
    {EACCES, kErrAccessDenied},
    {EPERM, kErrAccessDenied},
    {EISDIR, kErrAccessDenied},
    {EBADF, kErrInvalidHandle},
    {EXDEV, kErrNotSameDevice},
    {EROFS, kErrWriteProtect},
    {EWOULDBLOCK, kErrSharingViolation},
    {ETXTBSY, kErrSharingViolation},
    {ENOSPC, kErrDiskFull},
    {EDQUOT, kErrDiskFull},
    {EEXIST, kErrFileExists},
    {ENAMETOOLONG, kErrInvalidName},
    {EINVAL, kErrInvalidName},
    {ENOTEMPTY, kErrDirNotEmpty},
    {EIO, 1117},        // ERROR_IO_DEVICE
    {EBUSY, 170},       // ERROR_BUSY
    {ENXIO, 110},       // the device or file cannot be opened
    {ENODEV, 110},
    {EFBIG, 223},       // ERROR_FILE_TOO_LARGE
    {EOVERFLOW, 223},
    {ENOSYS, 50},       // ERROR_NOT_SUPPORTED
    {EOPNOTSUPP, 50},
    {ELOOP, 1921},      // ERROR_CANT_RESOLVE_FILENAME
    {ETIMEDOUT, 1460},  // ERROR_TIMEOUT
    {ENOMEDIUM, 21},    // ERROR_NOT_READY
};

std::string parentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
} // namespace

int errnoToFileError(int err) {
    for (const auto& entry : kErrnoCodes)
        if (entry.err == err) return entry.code;
    return err;
}

int errnoToFileErrorForPath(int err, const std::string& path) {
    if (err == ENOENT) {
        struct stat st {};
        if (stat(parentDirectory(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kErrPathNotFound;
    }
    return errnoToFileError(err);
}

} // namespace kalto
