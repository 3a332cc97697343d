// A preloaded stand-in for a failing disk, for the disk trials: while the file named by
// KALTO_FAIL_SWITCH exists, every write, pwrite and fsync on a file below the directory
// KALTO_FAIL_DIR, and every rename into it, fails with the errno KALTO_FAIL_ERRNO (a
// number, or EIO / ENOSPC / EACCES / EROFS); everything else goes through unchanged.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int failure_errno(void) {
    const char* text = getenv("KALTO_FAIL_ERRNO");
    if (!text || !*text || !strcmp(text, "EIO")) return EIO;
    if (!strcmp(text, "ENOSPC")) return ENOSPC;
    if (!strcmp(text, "EACCES")) return EACCES;
    if (!strcmp(text, "EROFS")) return EROFS;
    return atoi(text);
}

// Whether a call on `path` fails now.
static int failsAt(const char* path) {
    const char* dir = getenv("KALTO_FAIL_DIR");
    const char* flag = getenv("KALTO_FAIL_SWITCH");
    if (!dir || !flag || access(flag, F_OK) != 0) return 0;
    const size_t len = strlen(dir);
    return strncmp(path, dir, len) == 0 && (path[len] == '/' || path[len] == 0);
}

static int fails(int fd) {
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = 0;
    return failsAt(path);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (failsAt(to)) {
        errno = failure_errno();
        return -1;
    }
    return real(from, to);
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd > 2 && fails(fd)) {
        errno = failure_errno();
        return -1;
    }
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static ssize_t (*real)(int, const void*, size_t, off_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite");
    if (fd > 2 && fails(fd)) {
        errno = failure_errno();
        return -1;
    }
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) { return pwrite(fd, data, size, offset); }

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    if (fails(fd)) {
        errno = failure_errno();
        return -1;
    }
    return real(fd);
}
