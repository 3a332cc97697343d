#pragma once
// Finishing a temporary data file: the optional ASCII copy through "ASCII_<EXT>.TMP" and
// "<EXT>.TMP.ASC", then the move into the data directory under the final name. A file
// whose move fails is parked in the temporary directory (see data_file_names.h) and its
// move tried again at every later finish.
#include <functional>
#include <string>
#include "datafiles/file_layouts.h"
#include "fileio/files.h"

namespace kalto {

struct StorageDirectories {
    std::string data; // ends with "/"
    std::string temp; // ends with "/"
};

struct StoredFile {
    DataFileKind kind = DataFileKind::Unknown;
    std::string path;      // the data file in the data directory
    std::string asciiPath; // its ASCII copy, empty when none was made
    bool recovered = false; // samples a run left in the temporary directory
};
using StoredListener = std::function<void(const StoredFile&)>;

class DataFileFinisher {
public:
    DataFileFinisher(Files& files, std::string routine) : files_(files), routine_(std::move(routine)) {}

    // Finishes "TMP.<EXT>" of `kind` when it exists; nothing otherwise. Parked files are
    // tried first, so files reach the data directory in the order they were finished.
    // False when the file could not reach the data directory and waits in the temporary
    // directory (parked, or under its temporary name when even parking failed).
    bool finish(DataFileKind kind, const std::string& finalName, const StorageDirectories& dirs, bool autoAscii,
                bool circular, const StoredListener& stored);

    // Moves every parked file to its final name; those that fail stay parked.
    void retryParked(const StorageDirectories& dirs, const StoredListener& stored);

    // Keeps `path` (in the temporary directory) from being overwritten: it is parked to
    // wait for `finalName`, and its move is tried at once. False when even parking failed.
    bool park(const std::string& path, const std::string& finalName, const StorageDirectories& dirs,
              const StoredListener& stored);

private:
    std::string asciiCopy(DataFileKind kind, const std::string& finalName, const StorageDirectories& dirs,
                          bool circular);
    std::string freeParkedPath(const std::string& finalName, const StorageDirectories& dirs);
    bool moveOrPark(const std::string& path, const std::string& finalName, const StorageDirectories& dirs);

    Files& files_;
    std::string routine_;
};

} // namespace kalto
