#pragma once
// Samples left in the temporary directory by a run that did not finish its files (a
// crash, a power cut, a move that failed) are real measurement data. These functions
// find such files and put their consistent records into the data directory before
// anything can truncate or delete them.
#include <cstdint>
#include <string>
#include <vector>
#include "datafiles/file_layouts.h"
#include "fileio/files.h"

namespace kalto {

// What a data file in the temporary directory holds.
struct TempFileContent {
    DataFileKind kind = DataFileKind::Unknown; // BRT, TRK or HKD; Unknown for anything else
    uint64_t records = 0;   // records counted by the header and present as a whole
    bool exact = false;     // the file is exactly its header and those records
    int32_t firstTime = 0;  // time of the first record (when records > 0)
    bool holdsData() const { return kind != DataFileKind::Unknown && records > 0; }
};
TempFileContent inspectTempDataFile(Files& files, const std::string& routine, const std::string& path);

// Puts the consistent records of `source` into `target`: an exact file is moved, any
// other is copied record by record under a header counting exactly what was copied
// (running extremes measured again), and the source removed only after the copy is on
// the disk. The target is replaced when it exists. False leaves the source as it was.
bool rescueDataFile(Files& files, const std::string& routine, const std::string& source, const std::string& target,
                    const TempFileContent& content);

struct RescuedFile {
    DataFileKind kind = DataFileKind::Unknown;
    std::string from; // path in the temporary directory
    std::string to;   // path in the data directory
};

// Every file of the temporary directory (directories end with "/") that holds data goes
// to the data directory: a parked file under the final name it was waiting for, any
// other under "RECOVERED_TMP_<yymmdd_hhmmss>.<EXT>"; neither replaces an existing file
// (a free "_01", "_02", ... name is taken instead). Copies made for the ASCII export
// ("ASCII_*") hold no samples of their own and are left alone.
// Returns the files rescued; `leftOver` (optional) receives the paths that still hold
// data because their rescue failed.
std::vector<RescuedFile> rescueTemporaryDirectory(Files& files, const std::string& routine,
                                                  const std::string& tempDirectory, const std::string& dataDirectory,
                                                  std::vector<std::string>* leftOver = nullptr);

// Deletes the files of the temporary directory that hold no data; files with data stay.
void deleteTempFilesWithoutData(Files& files, const std::string& routine, const std::string& tempDirectory);

} // namespace kalto
