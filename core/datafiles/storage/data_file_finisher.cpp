/*
 * Moves a finished temporary data file into the data directory under its final name, optionally
 * exporting an ASCII copy beside it first. A failed move parks the file under a numbered "PARKED_"
 * name in the temporary directory. Every later finish or park retries the parked files in sequence
 * order before anything else arrives. All file work goes through the shared Files object under
 * routine_.
 */
#include "datafiles/storage/data_file_finisher.h"

#include <algorithm>
#include "datafiles/ascii_export.h"
#include "datafiles/dir_listing.h"
#include "datafiles/storage/data_file_names.h"

namespace kalto {

bool DataFileFinisher::finish(DataFileKind kind, const std::string& finalName, const StorageDirectories& dirs,
                              bool autoAscii, bool circular, const StoredListener& stored) {
    retryParked(dirs, stored);
    const std::string temporary = dirs.temp + temporaryDataFileName(kind);
    // Parked files were already retried, so even a call with nothing to finish moves them on.
    if (!files_.File_Exists(routine_, temporary)) return true;
    StoredFile file{kind, dirs.data + finalName, {}};
    // Runs before the move because the export reads the file at its temporary path.
    if (autoAscii) file.asciiPath = asciiCopy(kind, finalName, dirs, circular);
    // On failure the listener hears nothing, though an ASCII copy may already sit in the data
    // directory.
    if (!moveOrPark(temporary, finalName, dirs)) return false;
    if (stored) stored(file);
    return true;
}

std::string DataFileFinisher::asciiCopy(DataFileKind kind, const std::string& finalName,
                                        const StorageDirectories& dirs, bool circular) {
    const std::string temporary = dirs.temp + temporaryDataFileName(kind);
    const AsciiPaths paths = asciiPaths(2, temporary, dirs.temp);
    std::string result;
    // The export works on a copy, paths.input, and leaves the temporary file itself untouched.
    if (files_.Copy_File(temporary, paths.input, routine_, false)) {
        const AsciiOutcome outcome = Transform_to_ASCII(files_, 2, temporary, dirs.temp, circular);
        // ReadFailed also counts, so whatever output the export produced is still moved.
        const bool written = outcome == AsciiOutcome::Written || outcome == AsciiOutcome::ReadFailed;
        const std::string target = dirs.data + finalName + ".ASC";
        // The result stays empty when the copy, the export or this move fails.
        if (written && files_.Move_File(paths.output, target, routine_, false)) result = target;
    }
    // Whatever the export left behind is a copy; the samples are in the temporary file.
    for (const std::string& leftover : {paths.input, paths.output})
        if (files_.File_Exists(routine_, leftover)) files_.Delete_File(routine_, leftover);
    return result;
}

namespace {

DataFileKind kindOfName(const std::string& name) {
    // A name without a dot gives rfind npos, npos + 1 is 0, and the whole name is looked up as an
    // extension.
    const DataFileLayout* layout = layoutForExtension(name.substr(name.rfind('.') + 1));
    return layout ? layout->kind : DataFileKind::Unknown;
}

// Parked files in the order they were parked.
std::vector<std::string> parkedFiles(const std::string& temp) {
    std::vector<std::string> parked;
    for (std::string& name : listFiles(temp))
        if (parkedSequence(name) > 0) parked.push_back(std::move(name));
    // Sorted by number, not text: "PARKED_1000_" comes after "PARKED_999_" although it would sort
    // before it as a string.
    std::stable_sort(parked.begin(), parked.end(), [](const std::string& a, const std::string& b) {
        return parkedSequence(a) < parkedSequence(b);
    });
    return parked;
}

} // namespace

std::string DataFileFinisher::freeParkedPath(const std::string& finalName, const StorageDirectories& dirs) {
    const std::vector<std::string> parked = parkedFiles(dirs.temp);
    // One past the highest sequence in use, so with 001 and 004 parked the next is 005; with none
    // it is 1.
    const int next = parked.empty() ? 1 : parkedSequence(parked.back()) + 1;
    return dirs.temp + parkedFileName(next, finalName);
}

bool DataFileFinisher::moveOrPark(const std::string& path, const std::string& finalName,
                                  const StorageDirectories& dirs) {
    if (files_.Move_File(path, dirs.data + finalName, routine_, false)) return true;
    // If this move fails too, the file stays under its temporary name; false is returned either
    // way.
    files_.Move_File(path, freeParkedPath(finalName, dirs), routine_, false);
    return false;
}

void DataFileFinisher::retryParked(const StorageDirectories& dirs, const StoredListener& stored) {
    for (const std::string& name : parkedFiles(dirs.temp)) {
        const std::string finalName = finalNameOfParked(name);
        // The listener gets the file without an ASCII path; a file whose move fails stays parked
        // and is tried again later.
        if (files_.Move_File(dirs.temp + name, dirs.data + finalName, routine_, false) && stored)
            stored(StoredFile{kindOfName(finalName), dirs.data + finalName, {}});
    }
}

bool DataFileFinisher::park(const std::string& path, const std::string& finalName, const StorageDirectories& dirs,
                            const StoredListener& stored) {
    // Parking first lets the retry move this file in its place among the older parked files.
    if (!files_.Move_File(path, freeParkedPath(finalName, dirs), routine_, false)) return false;
    retryParked(dirs, stored);
    return true;
}

} // namespace kalto
