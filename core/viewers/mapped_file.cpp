/*
 * Keeps a read-only descriptor and a shared mapping whose length is fixed when the file is opened.
 * close unmaps, closes the descriptor and resets every field, so one object can be opened again.
 * The move operations hand over the descriptor and the mapping and leave the source with fd -1 and
 * no data, so its destructor releases nothing.
 */
#include "viewers/mapped_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kalto {

MappedFile::~MappedFile() { close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), data_(std::exchange(other.data_, nullptr)),
      length_(std::exchange(other.length_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        data_ = std::exchange(other.data_, nullptr);
        length_ = std::exchange(other.length_, 0);
    }
    return *this;
}

bool MappedFile::open(const std::string& path, int* errorCode) {
    // Closing first releases any earlier mapping before a new file is taken.
    close();
    auto fail = [&](int err) {
        if (errorCode) *errorCode = err;
        // Also closes a descriptor opened by the earlier steps, leaving the object fully closed on
        // failure.
        close();
        return false;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    fd_ = fd;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return fail(errno);
    // Directories, devices and pipes are refused with EINVAL.
    if (!S_ISREG(st.st_mode)) return fail(EINVAL);
    path_ = path;
    length_ = uint64_t(st.st_size);
    // An empty file is open but has no mapping; bytes() is then an empty span.
    if (length_ > 0) {
        // Populated at once: the open step walks every record for the time index anyway,
        // and one populating call is far cheaper than a page fault per page.
        void* p = ::mmap(nullptr, length_, PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, 0);
        if (p == MAP_FAILED) return fail(errno);
        data_ = static_cast<const uint8_t*>(p);
    }
    if (errorCode) *errorCode = 0;
    return true;
}

void MappedFile::close() {
    if (data_) ::munmap(const_cast<uint8_t*>(data_), length_);
    if (fd_ >= 0) ::close(fd_);
    data_ = nullptr;
    fd_ = -1;
    length_ = 0;
    path_.clear();
}

bool MappedFile::coveredOnDisk() const {
    if (fd_ < 0) return false;
    struct stat st {};
    // A failed stat counts as not covered, so the redraw stops instead of reading.
    if (::fstat(fd_, &st) != 0) return false;
    return uint64_t(st.st_size) >= length_;
}

} // namespace kalto
