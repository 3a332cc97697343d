/*
 * Host-side scaffolding for file-transfer tests. HostDir owns a fresh temporary directory and
 * points its Files layer's log output at a LOG subdirectory inside it; tests write sources there,
 * read results back and list what landed, and everything is removed on destruction. pattern()
 * supplies deterministic byte contents to compare.
 */
#pragma once
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "fileio/files.h"

namespace kalto::test {

// A private host directory for one test, with its own file access layer logging there.
class HostDir {
public:
    HostDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto-files-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        // The log directory is passed with a trailing "/" and then created at once, so the Files
        // layer finds it present.
        files.setLogDirectory((path_ / "LOG").string() + "/");
        std::filesystem::create_directories(path_ / "LOG");
    }
    ~HostDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) const {
        // Parent directories are made first, so nested targets such as SUB/DEEP/C.DAT can be
        // written directly.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Every file below `dir` (not the LOG directory), relative and sorted.
    std::vector<std::string> filesBelow(const std::filesystem::path& dir) const {
        std::vector<std::string> out;
        // Only files whose parent is LOG itself are skipped, so the Files layer's log output does
        // not appear in a test's comparison.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().parent_path() != path_ / "LOG")
                out.push_back(e.path().lexically_relative(dir).string());
        std::sort(out.begin(), out.end());
        return out;
    }

    Files files;

private:
    std::filesystem::path path_;
};

inline std::vector<uint8_t> pattern(size_t size, uint8_t seed = 1) {
    std::vector<uint8_t> v(size);
    // Each byte is i*31 + seed + (i>>13), truncated to 8 bits. With seed 1, i=0 gives 1, i=1 gives
    // 32, and i=8192 gives 253954 mod 256 = 2. The i>>13 term shifts the 256-byte cycle every 8192
    // bytes, and different seeds differ at equal sizes.
    for (size_t i = 0; i < size; ++i) v[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 13));
    return v;
}

} // namespace kalto::test
