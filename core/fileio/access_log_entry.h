#pragma once
#include <string>
#include <vector>
#include "common/timestamp.h"

namespace kalto {

// What one entry of "FileAccessErrors.LOG" reports.
struct AccessLogEntry {
    CalendarTime time;            // host UTC clock
    int operation = 0;            // FileOperation
    int code = 0;                 // Windows-style error code
    std::string fileName;         // "No file info" for reads and writes
    std::string secondFileName;   // target of a move or copy
    std::string routine;
    std::vector<std::string> openFiles; // descriptions of the occupied table slots, in slot order
};

// The entry as written to the log: 8-bit text, every line ended by CR LF.
std::string formatAccessLogEntry(const AccessLogEntry& entry);

// The operation text that starts the error line ("CreateFile ", "MoveFileEx ", ...).
const char* fileOperationText(int operation);

} // namespace kalto
