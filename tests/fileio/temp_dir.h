/*
 * Test helpers that make a uniquely named scratch directory and read, write or probe whole files
 * by path. TempDir creates the directory with mkdtemp in its constructor and deletes the whole
 * tree in its destructor. A failed mkdtemp leaves the path empty, so callers check valid() before
 * use.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kalto::testing {

// A fresh directory below the system temporary directory, removed with its contents.
class TempDir {
public:
    explicit TempDir(const char* base = nullptr) {
        std::string pattern = std::string(base ? base : std::filesystem::temp_directory_path().c_str()) +
                              "/kalto-test-XXXXXX";
        // mkdtemp fills in the six X's in place, so the pattern's own buffer is passed; on failure
        // path_ stays empty and valid() is false.
        if (char* made = mkdtemp(pattern.data())) path_ = std::string(made) + "/";
    }
    ~TempDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            // The error_code overload turns removal errors into ignored values instead of
            // exceptions thrown from a destructor.
            std::filesystem::remove_all(path_, ignored);
        }
    }
    // Copying is deleted so exactly one object removes the directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool valid() const { return !path_.empty(); }
    // The directory with a trailing "/".
    const std::string& path() const { return path_; }
    // Plain concatenation works because path_ already ends in "/"; on an invalid TempDir it yields
    // just the name.
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    // Any existing file is truncated first.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline bool pathExists(const std::string& path) { return std::filesystem::exists(path); }

} // namespace kalto::testing
