/*
 * Reads or writes a whole file through the Files layer. After a successful open, the handle is
 * closed on every path.
 */
#include "measdef/file_bytes.h"

#include <algorithm>

#include "fileio/files.h"

namespace kalto {

std::optional<std::vector<uint8_t>> readFileBytes(Files& files, const std::string& routine, const std::string& path,
                                                  size_t maxBytes) {
    // A missing file answers nothing before any open is tried.
    if (!files.File_Exists(routine, path)) return std::nullopt;
    const FileHandle handle = files.Open_File(routine, path, "rb");
    if (handle == kInvalidHandle) return std::nullopt;
    const int64_t length = files.Get_File_Length(handle);
    // The length is clamped to between 0 and maxBytes. A negative length gives an empty buffer,
    // and a longer file is cut.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::clamp<int64_t>(length, 0, static_cast<int64_t>(maxBytes))));
    size_t done = 0;
    while (done < bytes.size()) {
        size_t got = 0;
        // Reading ends on a failure or a zero-byte read. The buffer is then shrunk to what
        // arrived.
        if (!files.Read_From_File(routine, bytes.data() + done, 1, bytes.size() - done, handle, &got) || got == 0) break;
        done += got;
    }
    files.Close_File(handle);
    bytes.resize(done);
    return bytes;
}

bool writeFileBytes(Files& files, const std::string& routine, const std::string& path,
                    std::span<const uint8_t> bytes) {
    const FileHandle handle = files.Open_File(routine, path, "w+b");
    if (handle == kInvalidHandle) return false;
    // An empty span skips the write, but the open has already created or truncated the file.
    const bool written = bytes.empty() || files.Write_To_File(routine, bytes.data(), 1, bytes.size(), handle);
    files.Close_File(handle);
    return written;
}

} // namespace kalto
