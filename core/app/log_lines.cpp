#include "app/log_lines.h"
#include "fileio/files.h"

namespace kalto {

std::vector<std::string> splitNonEmptyLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) lines.emplace_back(text.substr(start, i - start));
        // CR LF is one line end; a lone CR or LF is one too, and the empty line between
        // two ends is dropped anyway.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

std::vector<std::string> readFileAccessLogLines(Files& files) {
    const FileHandle handle = files.Open_File(kLogViewerRoutine, files.logFilePath(), "rb");
    if (handle == kInvalidHandle) return {};
    std::string text;
    std::string chunk(64 * 1024, '\0');
    size_t got = 0;
    while (files.Read_From_File(kLogViewerRoutine, chunk.data(), 1, chunk.size(), handle, &got)) text.append(chunk, 0, got);
    files.Close_File(handle);
    return splitNonEmptyLines(text);
}

} // namespace kalto
