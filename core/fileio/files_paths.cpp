#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include "fileio/exclusive_open.h"
#include "fileio/files.h"
#include "fileio/files_impl.h"

namespace kalto {

namespace {
// Holds the exclusive lock of a name while it is moved, copied or deleted, so that a file
// another opener holds is refused with a sharing violation as the open would be.
class NameGuard {
public:
    NameGuard(const std::string& path, bool allowDirectory) {
        const ExclusiveOpen opened = openExclusive(path, O_RDONLY, false, allowDirectory);
        fd_ = opened.fd;
        code_ = opened.code;
        // Without read permission the lock cannot be taken, but the name can still be
        // moved or deleted (that needs only the directory); then nobody can hold it here.
        if (fd_ < 0 && (opened.err == EACCES || opened.err == EPERM || opened.err == ENXIO)) {
            code_ = 0;
            unguarded_ = true;
        }
    }
    ~NameGuard() {
        if (fd_ >= 0) ::close(fd_);
    }
    NameGuard(const NameGuard&) = delete;
    NameGuard& operator=(const NameGuard&) = delete;

    int code() const { return code_; }
    int fd() const { return fd_; }
    bool unguarded() const { return unguarded_; }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
    int code_ = 0;
    bool unguarded_ = false;
};

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

int moveOnce(const std::string& source, const std::string& target) {
    NameGuard from(source, true);
    if (from.code() != 0) return from.code();
    struct stat sourceStat {};
    if (stat(source.c_str(), &sourceStat) != 0) return errnoToFileErrorForPath(errno, source);
    std::optional<NameGuard> to;
    if (exists(target) && !sameFile(source, target)) {
        to.emplace(target, true);
        if (to->code() != 0) return to->code();
    }
    // Write-through: the data is on the disk before the name points at it. A file whose
    // data cannot be forced there is not moved, so its old name still marks it unfinished.
    if (from.fd() >= 0 && S_ISREG(sourceStat.st_mode) && fsync(from.fd()) != 0) return errnoToFileError(errno);
    if (std::rename(source.c_str(), target.c_str()) == 0) {
        flushParentDirectory(target);
        return 0;
    }
    const int err = errno;
    if (err != EXDEV) return errnoToFileErrorForPath(err, exists(source) ? target : source);
    if (!S_ISREG(sourceStat.st_mode) || from.fd() < 0) return errnoToFileError(EXDEV);
    // Across file systems: copy, force to disk, then remove the source.
    if (to) to->release();
    const int copied = copyIntoTarget(from.fd(), target, sourceStat.st_mode, true);
    if (copied != 0) return copied;
    flushParentDirectory(target);
    if (::unlink(source.c_str()) != 0) return errnoToFileErrorForPath(errno, source);
    return 0;
}

int copyOnce(const std::string& source, const std::string& target) {
    NameGuard from(source, false);
    if (from.code() != 0) return from.code();
    if (from.unguarded()) return kErrAccessDenied; // nothing can be copied without reading
    if (sameFile(source, target)) return kErrSharingViolation;
    struct stat sourceStat {};
    if (fstat(from.fd(), &sourceStat) != 0) return errnoToFileError(errno);
    return copyIntoTarget(from.fd(), target, sourceStat.st_mode, false);
}

int deleteOnce(const std::string& name) {
    NameGuard guard(name, true);
    if (guard.code() != 0) return guard.code();
    if (::unlink(name.c_str()) != 0) return errnoToFileErrorForPath(errno, name);
    return 0;
}
} // namespace

bool Files::File_Exists(const std::string& routine, const std::string& name) {
    const int code = withRetries(impl_->tableLock, false, [&] {
        const ExclusiveOpen opened = openExclusive(name, O_RDONLY, false, false);
        if (opened.fd >= 0) ::close(opened.fd);
        return opened.code;
    });
    if (code == 0) return true;
    if (code != kErrFileNotFound && code != kErrPathNotFound) Log_File_Access_Error(code, name, kOpFileExist, routine, false);
    return false;
}

int Files::Check_File_Access(const std::string& name) {
    std::lock_guard guard(impl_->tableLock);
    const ExclusiveOpen opened = openExclusive(name, O_RDONLY, false, false);
    if (opened.fd >= 0) ::close(opened.fd);
    return opened.code;
}

bool Files::Move_File(const std::string& source, const std::string& target, const std::string& routine, bool quiet) {
    const int code = withRetries(impl_->tableLock, true, [&] { return moveOnce(source, target); });
    if (code == 0) return true;
    std::lock_guard guard(impl_->tableLock);
    impl_->secondFileName = target;
    Log_File_Access_Error(code, source, kOpMoveFile, routine, quiet);
    return false;
}

bool Files::Copy_File(const std::string& source, const std::string& target, const std::string& routine, bool quiet) {
    const int code = withRetries(impl_->tableLock, true, [&] { return copyOnce(source, target); });
    if (code == 0) return true;
    std::lock_guard guard(impl_->tableLock);
    impl_->secondFileName = target;
    Log_File_Access_Error(code, source, kOpCopyFile, routine, quiet);
    return false;
}

bool Files::Delete_File(const std::string& routine, const std::string& name) {
    const int code = withRetries(impl_->tableLock, false, [&] { return deleteOnce(name); });
    if (code == 0 || code == kErrFileNotFound) return true;
    Log_File_Access_Error(code, name, kOpDeleteFile, routine, false);
    return false;
}

} // namespace kalto
