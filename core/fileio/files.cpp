/*
 * Implements the open-file table and the error log of the file access layer. Open_File maps a mode
 * string to open flags and runs openExclusive through withRetries under the table lock. It stores
 * the descriptor in the first free of the 200 slots, with a description that every log entry
 * lists. Close_File and Flush_File look the handle up again to name the opener when they fail,
 * while reads, writes and seeks act on the descriptor directly. Log_File_Access_Error takes the
 * table lock before the log lock, appends a formatted entry with the open-file list, and raises
 * the error mark.
 */
#include "fileio/files.h"
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "common/clock.h"
#include "fileio/access_log_entry.h"
#include "fileio/exclusive_open.h"
#include "fileio/files_impl.h"

namespace kalto {

namespace {
constexpr const char* kLogFileName = "FileAccessErrors.LOG";
constexpr const char* kNoFileInfo = "No file info";
// The code logged for an unknown mode string and for a byte count that overflows.
constexpr int kInvalidParameter = 87;

struct OpenModeRule {
    const char* mode;
    int access;
    bool create;
    bool truncate;
    bool toEnd;
};

// Only these four exact strings are accepted; "r", "wb" or "rb+" match none and are refused as an
// invalid parameter.
constexpr OpenModeRule kOpenModes[] = {
    {"rb", O_RDONLY, false, false, false},
    {"r+b", O_RDWR, false, false, false},
    {"w+b", O_RDWR, true, true, false},
    {"a+b", O_RDWR, true, false, true},
};

const OpenModeRule* findMode(const char* mode) {
    if (!mode) return nullptr;
    for (const auto& rule : kOpenModes)
        if (std::string_view(rule.mode) == mode) return &rule;
    return nullptr;
}

// Appends "/" unless the string already ends with one; an empty directory stays empty, so the log
// path is relative to the working directory.
std::string withTrailingSlash(std::string directory) {
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

// Refuses a size*count that would exceed SIZE_MAX instead of letting it wrap: with size 4, any
// count above SIZE_MAX/4 fails. A zero size always passes with total 0.
bool byteCount(size_t size, size_t count, size_t& total) {
    if (size != 0 && count > SIZE_MAX / size) return false;
    total = size * count;
    return true;
}
} // namespace

Files::Files(std::string logDirectory) : impl_(new Impl) { impl_->logDirectory = withTrailingSlash(std::move(logDirectory)); }

// Closes every descriptor still in the table, without logging, before freeing the state.
Files::~Files() {
    for (const auto& slot : impl_->table)
        if (slot.handle != kInvalidHandle) ::close(slot.handle);
    delete impl_;
}

void Files::setLogDirectory(std::string logDirectory) {
    std::lock_guard guard(impl_->logLock);
    impl_->logDirectory = withTrailingSlash(std::move(logDirectory));
}

std::string Files::logFilePath() const {
    std::lock_guard guard(impl_->logLock);
    return impl_->logDirectory + kLogFileName;
}

void Files::setClock(const Clock* clock) { impl_->clock.store(clock); }

FileHandle Files::Open_File(const std::string& routine, const std::string& name, const char* mode) {
    const OpenModeRule* rule = findMode(mode);
    // A null or unknown mode is logged and no open is attempted.
    if (!rule) {
        Log_File_Access_Error(kInvalidParameter, name, kOpCreateFile, routine, false);
        return kInvalidHandle;
    }
    FileHandle handle = kInvalidHandle;
    const int code = withRetries(impl_->tableLock, false, [&] {
        // Checked inside the attempt and before opening, so a slot freed during a retry wait is
        // seen, and a full table never leaves an open descriptor without a slot.
        if (impl_->openCount >= kTableSize) return static_cast<int>(kErrTooManyOpenFiles);
        const ExclusiveOpen opened = openExclusive(name, rule->access, rule->create, false);
        if (opened.fd < 0) return opened.code;
        // Truncation waits for the lock: a file held elsewhere must keep its contents.
        if (rule->truncate && ftruncate(opened.fd, 0) != 0) {
            const int err = errno;
            ::close(opened.fd);
            return errnoToFileErrorForPath(err, name);
        }
        if (rule->toEnd && lseek(opened.fd, 0, SEEK_END) < 0) {
            const int err = errno;
            ::close(opened.fd);
            return errnoToFileError(err);
        }
        // openCount below kTableSize guarantees that this loop finds a free slot.
        for (auto& slot : impl_->table) {
            if (slot.handle != kInvalidHandle) continue;
            slot.handle = opened.fd;
            // A call from routine R opening "a.dat" with "rb" is listed as "R , rb , a.dat".
            slot.description = routine + " , " + rule->mode + " , " + name;
            slot.routine = routine;
            slot.name = name;
            break;
        }
        ++impl_->openCount;
        handle = opened.fd;
        return 0;
    });
    // A missing file is not logged; the caller sees only kInvalidHandle.
    if (code != 0 && code != kErrFileNotFound) Log_File_Access_Error(code, name, kOpCreateFile, routine, false);
    return handle;
}

bool Files::Close_File(FileHandle handle) {
    // The invalid handle, or a handle that is not in the table (the loop falls through), reports
    // success without closing anything.
    if (handle == kInvalidHandle) return true;
    std::lock_guard guard(impl_->tableLock);
    for (auto& slot : impl_->table) {
        if (slot.handle != handle) continue;
        // Moved out before the slot is reset, so the opener can still be named if close fails.
        const std::string routine = std::move(slot.routine);
        const std::string name = std::move(slot.name);
        slot = Impl::Slot{};
        --impl_->openCount;
        // The descriptor is released even when close fails (EINTR included), so it is
        // never closed twice; what the failure says is that written data may be lost.
        if (::close(handle) == 0) return true;
        const int err = errno;
        if (err == EINTR) return true;
        Log_File_Access_Error(errnoToFileError(err), name, kOpWriteFile, routine, false);
        return false;
    }
    return true;
}

bool Files::Write_To_File(const std::string& routine, const void* buffer, size_t size, size_t count,
                          FileHandle handle) {
    size_t total = 0;
    // A size*count that overflows is logged as an invalid parameter and nothing is written.
    if (!byteCount(size, count, total)) {
        Log_File_Access_Error(kInvalidParameter, kNoFileInfo, kOpWriteFile, routine, false);
        return false;
    }
    const char* data = static_cast<const char*>(buffer);
    while (total > 0) {
        const ssize_t n = ::write(handle, data, total);
        // A zero-byte write is logged as ENOSPC; the handle is not looked up in the table, so the
        // entry names "No file info".
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            const int err = n < 0 ? errno : ENOSPC;
            Log_File_Access_Error(errnoToFileError(err), kNoFileInfo, kOpWriteFile, routine, false);
            return false;
        }
        data += n;
        total -= static_cast<size_t>(n);
    }
    return true;
}

bool Files::Read_From_File(const std::string& routine, void* buffer, size_t size, size_t count, FileHandle handle,
                           size_t* bytesRead) {
    size_t total = 0;
    size_t got = 0;
    if (bytesRead) *bytesRead = 0;
    if (!byteCount(size, count, total)) {
        Log_File_Access_Error(kInvalidParameter, kNoFileInfo, kOpReadFile, routine, false);
        return false;
    }
    char* data = static_cast<char*>(buffer);
    // Loops until the full total or end of file; a short file returns true with fewer bytes.
    while (got < total) {
        const ssize_t n = ::read(handle, data + got, total - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log_File_Access_Error(errnoToFileError(errno), kNoFileInfo, kOpReadFile, routine, false);
            if (bytesRead) *bytesRead = got;
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    if (bytesRead) *bytesRead = got;
    // A request of zero bytes, or a read that starts at end of file, returns false without a log
    // entry.
    return got > 0;
}

int64_t Files::Seek_In_File(FileHandle handle, int64_t offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    return lseek(handle, offset, whence);
}

bool Files::Is_End_Of_File(FileHandle handle) {
    const off_t position = lseek(handle, 0, SEEK_CUR);
    const int64_t length = Get_File_Length(handle);
    // Compares the current offset with the size from fstat; a failure of either reads as not at
    // end.
    return position >= 0 && length >= 0 && position == length;
}

int64_t Files::Get_File_Length(FileHandle handle) {
    struct stat st {};
    if (fstat(handle, &st) != 0) return -1;
    return st.st_size;
}

bool Files::Flush_File(FileHandle handle) {
    if (fsync(handle) == 0) return true;
    const int err = errno;
    // The table lock is taken only after fsync fails, to find the opener; an unknown handle is
    // logged as "No file info" with an empty routine.
    std::lock_guard guard(impl_->tableLock);
    std::string name = kNoFileInfo, routine;
    for (const auto& slot : impl_->table) {
        if (slot.handle != handle) continue;
        name = slot.name;
        routine = slot.routine;
        break;
    }
    Log_File_Access_Error(errnoToFileError(err), name, kOpWriteFile, routine, false);
    return false;
}

void Files::Log_File_Access_Error(int code, const std::string& fileName, int operation, const std::string& routine,
                                  bool quiet) {
    // A quiet call writes nothing and leaves the error mark unchanged.
    if (quiet) return;
    // Table lock before log lock, as the layer requires; both are recursive, so callers that
    // already hold the table lock may log.
    std::lock_guard table(impl_->tableLock);
    std::lock_guard log(impl_->logLock);
    const Clock* clock = impl_->clock.load();
    AccessLogEntry entry;
    entry.time = (clock ? *clock : hostClock()).utcNow();
    entry.operation = operation;
    entry.code = code;
    entry.fileName = fileName;
    entry.secondFileName = impl_->secondFileName;
    entry.routine = routine;
    entry.openFiles = openFileDescriptions();
    const std::string text = formatAccessLogEntry(entry);
    const std::string path = impl_->logDirectory + kLogFileName;
    // Written outside the open-file table: the log is not a file of any caller.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        const char* data = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data += n;
            left -= static_cast<size_t>(n);
        }
        ::close(fd);
    }
    impl_->errorMark = true;
}

// exchange reads and clears in one step, so an entry written between two calls is reported exactly
// once.
bool Files::takeFileErrorMark() { return impl_->errorMark.exchange(false); }

int Files::openFileCount() const {
    std::lock_guard guard(impl_->tableLock);
    return impl_->openCount;
}

std::vector<std::string> Files::openFileDescriptions() const {
    std::lock_guard guard(impl_->tableLock);
    std::vector<std::string> descriptions;
    for (const auto& slot : impl_->table)
        if (slot.handle != kInvalidHandle) descriptions.push_back(slot.description);
    return descriptions;
}

// Function-local static, built on first use with an empty log directory.
Files& files() {
    static Files instance;
    return instance;
}

} // namespace kalto
