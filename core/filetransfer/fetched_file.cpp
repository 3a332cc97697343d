/*
 * Writes a fetched file through Files into a hidden temporary file beside the target, and moves it
 * onto the target only in finish. abandon, which the destructor also runs, closes and deletes the
 * temporary file.
 */
#include "filetransfer/fetched_file.h"
#include <system_error>

namespace kalto::filetransfer {

namespace fs = std::filesystem;

namespace {
constexpr const char* kRoutine = "FileCopy --> TFileCopy::Receive_File";
}

FetchedFile::FetchedFile(Files& files, fs::path target) : files_(files), target_(std::move(target)) {}

FetchedFile::~FetchedFile() { abandon(); }

fs::path FetchedFile::temporaryPath() const {
    // The temporary file sits in the target's own directory; for example, "out/A.IWV" uses
    // "out/.A.IWV.fetching".
    return target_.parent_path() / ("." + target_.filename().string() + ".fetching");
}

bool FetchedFile::begin() {
    std::error_code ec;
    // An error here is ignored: a directory that still does not exist makes Open_File fail
    // instead.
    fs::create_directories(target_.parent_path(), ec);
    handle_ = files_.Open_File(kRoutine, temporaryPath().string(), "w+b");
    return handle_ != kInvalidHandle;
}

bool FetchedFile::append(std::span<const uint8_t> chunk) {
    if (handle_ == kInvalidHandle) return false;
    return chunk.empty() || files_.Write_To_File(kRoutine, chunk.data(), 1, chunk.size(), handle_);
}

bool FetchedFile::finish() {
    if (handle_ == kInvalidHandle) return false;
    const bool closed = files_.Close_File(handle_);
    // The handle is cleared before the move, so a later abandon or the destructor does not close
    // it again. A failed close or move deletes the temporary file.
    handle_ = kInvalidHandle;
    if (closed && files_.Move_File(temporaryPath().string(), target_.string(), kRoutine, false)) return true;
    files_.Delete_File(kRoutine, temporaryPath().string());
    return false;
}

void FetchedFile::abandon() {
    if (handle_ == kInvalidHandle) return;
    files_.Close_File(handle_);
    handle_ = kInvalidHandle;
    files_.Delete_File(kRoutine, temporaryPath().string());
}

} // namespace kalto::filetransfer
