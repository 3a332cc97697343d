#pragma once
// A scratch directory per fuzzing process for the readers that take a file name: the
// input is written to a file there, and the file layer logs its refusals there too.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include "fileio/files.h"

namespace kalto::fuzz {

class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The directory, ending with "/".
    const std::string& dir() const { return dir_; }
    // Writes the bytes to `name` in the directory and returns its path.
    std::string write(const std::string& name, const uint8_t* data, size_t size) const;
    // Empties the directory, so that one run's files and log entries never meet the next.
    void clear() const;
    // A file layer that logs into the directory.
    Files& files() { return files_; }

private:
    std::string dir_;
    Files files_;
};

// The one scratch directory of this process; removed when the process ends normally.
Scratch& scratch();

} // namespace kalto::fuzz
