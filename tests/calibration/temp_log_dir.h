/*
 * Gives each test its own scratch directory, created with mkdtemp and removed with everything in
 * it when the object is destroyed. The stored path ends in a slash so file names can be appended
 * directly. The read, write, exists and names helpers all work on names relative to that path.
 * Copying is deleted, so only one object ever removes a directory.
 */
#pragma once
// A fresh LOG directory per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace kalto::testing {

class TempLogDir {
public:
    TempLogDir() {
        // mkdtemp swaps the trailing XXXXXX in place for a unique suffix, which is why the pattern
        // is a writable std::string.
        std::string pattern = (std::filesystem::temp_directory_path() / "kalto_cal_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        path_ += "/";
    }
    ~TempLogDir() {
        // The error_code overload keeps cleanup from throwing inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempLogDir(const TempLogDir&) = delete;
    TempLogDir& operator=(const TempLogDir&) = delete;

    const std::string& path() const { return path_; }
    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        // A missing or unreadable file gives an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path_ + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
        // Directory iteration order is unspecified, so names are sorted to compare them with a
        // fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

} // namespace kalto::testing
