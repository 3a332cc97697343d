/*
 * Opens files under an exclusive flock and builds copy and flush helpers on that basis.
 * openExclusive opens the name without blocking and refuses a directory unless one is allowed. It
 * takes a non-blocking exclusive lock, then checks that the name still leads to the locked inode,
 * retrying up to three rounds when it does not. copyIntoTarget opens its target through
 * openExclusive, rewinds the source and streams it across in 256 KiB chunks, removing the partial
 * target when a step fails. flushParentDirectory and sameFile work on names only.
 */
#include "fileio/exclusive_open.h"
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "fileio/error_codes.h"

namespace kalto {

namespace {
// Another process may move or delete the name between our open and our lock; we then
// hold a file that no longer has that name and try again a few times.
constexpr int kRenameRaceRounds = 3;

// Packs a failed open: no descriptor, the Windows-style code mapped from errno for this path, and
// the errno itself.
ExclusiveOpen failure(int err, const std::string& path) {
    return ExclusiveOpen{-1, errnoToFileErrorForPath(err, path), err};
}

// Writes until every byte is out, resuming after partial writes and EINTR; a zero-byte write is
// reported as ENOSPC so a false result always comes with an errno.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Directory part of a path: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".", so the
// caller always gets a name it can open.
std::string parentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
} // namespace

ExclusiveOpen openExclusive(const std::string& path, int accessFlags, bool create, bool allowDirectory) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it is cleared again below.
    const int flags = accessFlags | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    // Each round opens anew. EINTR on open or on the lock also uses up a round, so three
    // interrupted or raced rounds end in a sharing violation.
    for (int round = 0; round < kRenameRaceRounds; ++round) {
        const int fd = ::open(path.c_str(), flags, 0666);
        if (fd < 0) {
            if (errno == EINTR) continue;
            return failure(errno, path);
        }
        struct stat opened {};
        if (fstat(fd, &opened) != 0) {
            const int err = errno;
            ::close(fd);
            return failure(err, path);
        }
        if (!allowDirectory && S_ISDIR(opened.st_mode)) {
            ::close(fd);
            return ExclusiveOpen{-1, kErrAccessDenied, EISDIR};
        }
        // EWOULDBLOCK means another open file description holds the lock; other lock errors fall
        // through and keep the descriptor.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EWOULDBLOCK || err == EINTR) {
                ::close(fd);
                if (err == EINTR) continue;
                return ExclusiveOpen{-1, kErrSharingViolation, err};
            }
            // A file system without lock support: the file is still usable, unguarded.
        }
        struct stat named {};
        // If stat fails or finds a different device or inode, the lock guards nothing under this
        // name, so the descriptor is closed and the round repeats.
        if (stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            // Blocking mode is restored for the caller's later reads and writes.
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return ExclusiveOpen{fd, 0, 0};
        }
        ::close(fd);
    }
    return ExclusiveOpen{-1, kErrSharingViolation, EWOULDBLOCK};
}

int copyIntoTarget(int sourceFd, const std::string& target, mode_t mode, bool flushToDisk) {
    // The target is created if absent but not yet truncated; a target locked elsewhere returns its
    // code untouched.
    const ExclusiveOpen out = openExclusive(target, O_WRONLY, true, false);
    if (out.fd < 0) return out.code;
    auto fail = [&](int err) {
        const int code = errnoToFileErrorForPath(err, target);
        ::unlink(target.c_str());
        ::close(out.fd);
        return code;
    };
    // Truncation comes only after the lock, so a target held elsewhere keeps its contents;
    // rewinding makes the copy start at byte 0 whatever the source offset was.
    if (ftruncate(out.fd, 0) != 0) return fail(errno);
    if (lseek(sourceFd, 0, SEEK_SET) < 0) return fail(errno);
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        if (!writeAll(out.fd, buffer.data(), static_cast<size_t>(n))) return fail(errno);
    }
    // Only permission, setuid, setgid and sticky bits are kept; a failing fchmod is not treated as
    // an error.
    fchmod(out.fd, mode & 07777);
    if (flushToDisk && fsync(out.fd) != 0) return fail(errno);
    // A failing close may mean lost data, so the target is removed; the descriptor is not closed a
    // second time.
    if (::close(out.fd) != 0) {
        const int err = errno;
        ::unlink(target.c_str());
        return errnoToFileErrorForPath(err, target);
    }
    return 0;
}

void flushParentDirectory(const std::string& path) {
    const int fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace kalto
