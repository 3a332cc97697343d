/*
 * Makes one private directory per process, under /dev/shm when writable, else TMPDIR or /tmp, and
 * writes each fuzz input there as a named file; clear() empties it between runs and the destructor
 * removes it.
 */
#include "scratch.h"
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace kalto::fuzz {

namespace {

// In memory where the machine has a tmpfs: the file layer forces written files to the
// disk, which would otherwise dominate every run.
std::string parentDirectory() {
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string makeDirectory() {
    std::string pattern = parentDirectory() + "/kalto-fuzz-XXXXXX";
    // mkdtemp fills the six X characters in place; the trailing slash added below lets write()
    // append a bare name.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch directory");
    return pattern + "/";
}

} // namespace

Scratch::Scratch() : dir_(makeDirectory()), files_(dir_) {}

Scratch::~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string Scratch::write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string path = dir_ + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // Zero size skips fwrite but still leaves an empty file; a failed open or a short write
    // throws.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) throw std::runtime_error("cannot write " + path);
    std::fclose(f);
    return path;
}

// Removes the entries but keeps the directory itself; errors are ignored.
void Scratch::clear() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

} // namespace kalto::fuzz
