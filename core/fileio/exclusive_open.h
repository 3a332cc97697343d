#pragma once
#include <string>
#include <sys/types.h>

namespace kalto {

// POSIX building blocks of the file access layer. "No sharing" is an exclusive flock on
// the open file description: it excludes every other opener, in this process as well as
// in others, as long as they open through this layer.

struct ExclusiveOpen {
    int fd = -1;
    int code = 0; // Windows-style code when fd < 0
    int err = 0;  // errno behind the code
};

// Opens `path` (flags: O_RDONLY, O_WRONLY or O_RDWR, plus O_CREAT when `create`) and takes
// the exclusive lock. A lock held elsewhere gives code 32. A directory gives code 5 unless
// allowed. The descriptor is close-on-exec.
ExclusiveOpen openExclusive(const std::string& path, int accessFlags, bool create, bool allowDirectory);

// Copies everything from `sourceFd` into `target` (created or truncated under its own
// exclusive lock, given `mode`), optionally forcing the data to disk. On failure a partial
// target is removed. Returns 0 or the Windows-style code.
int copyIntoTarget(int sourceFd, const std::string& target, mode_t mode, bool flushToDisk);

// Forces the directory entry of `path` to disk (after a rename); errors are ignored.
void flushParentDirectory(const std::string& path);

bool sameFile(const std::string& a, const std::string& b);

} // namespace kalto
