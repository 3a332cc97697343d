#pragma once
#include <string>

namespace kalto {

// The single-instance mark "DualPolRadiometerSoftware": a lock file held with flock for
// the life of the object. A second holder (another process, or another object in this
// one) is not the first instance; it only warns and runs on.
class InstanceLock {
public:
    static constexpr const char* kName = "DualPolRadiometerSoftware";

    // directory (with or without trailing "/"); empty: defaultDirectory().
    explicit InstanceLock(std::string directory = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // The single-instance flag: false only when another holder has the lock.
    bool firstInstance() const { return first_; }
    const std::string& path() const { return path_; }

    // The user's runtime directory ($XDG_RUNTIME_DIR), else "/tmp/".
    static std::string defaultDirectory();

private:
    std::string path_;
    int fd_ = -1;
    bool first_ = false;
};

} // namespace kalto
