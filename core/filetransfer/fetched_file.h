#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include "fileio/files.h"

namespace kalto::filetransfer {

// A file fetched from the radiometer PC: its chunks are written to a temporary name
// beside the target, and only a complete file is moved onto the target. A fetch that
// fails or is dropped leaves an existing target as it was and no partial file behind.
class FetchedFile {
public:
    FetchedFile(Files& files, std::filesystem::path target);
    ~FetchedFile();
    FetchedFile(const FetchedFile&) = delete;
    FetchedFile& operator=(const FetchedFile&) = delete;

    // Creates the target's directory when missing and opens the temporary file.
    bool begin();
    bool append(std::span<const uint8_t> chunk);
    // Closes the temporary file and moves it onto the target.
    bool finish();
    // Closes and removes the temporary file.
    void abandon();

    const std::filesystem::path& target() const { return target_; }
    std::filesystem::path temporaryPath() const;

private:
    Files& files_;
    std::filesystem::path target_;
    FileHandle handle_ = kInvalidHandle;
};

} // namespace kalto::filetransfer
