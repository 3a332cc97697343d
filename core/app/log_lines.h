#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kalto {

class Files;

// The non-empty lines of a text; a line ends at CR, LF or the pair CR LF. Lines may be
// of any length.
std::vector<std::string> splitNonEmptyLines(std::string_view text);

constexpr const char* kLogViewerRoutine = "Main --> TMatrixFile::OpenLogFile";

// The lines the log viewer shows: "FileAccessErrors.LOG" read through the file access
// layer and split as above. A missing log gives no lines.
std::vector<std::string> readFileAccessLogLines(Files& files);

} // namespace kalto
