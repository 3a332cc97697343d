#pragma once
// Names of hourly and daily data files, and of files in the archive tree.
#include <cstdint>
#include <optional>
#include <string>

namespace kalto {

// The daily file an hourly file joins: same directory, same extension (everything from
// the first "." of the name on). "24050607.BRT" joins "240506.BRT";
// "MEAS_240506_070809.BRT" joins "MEAS_240506.BRT". Stems shorter than 8 characters and
// longer stems not of the form prefix_YYMMDD_HHMMSS (prefix without "_") join nothing.
std::optional<std::string> dailyFileName(const std::string& path);

// The dialog's daily run keeps host-time-stamped files (name ending, before its last
// ".", in "_" + 6 digits + "_" + 6 digits) out of the joins by renaming them with every
// "_" of the name part turned into "-". Returns the new path, or nullopt when the name
// does not have that form.
std::optional<std::string> inconsistentNameReplacement(const std::string& path);

// A data directory entry read as a dated file (archiving).
struct ArchiveName {
    int year = 0;           // 2000 + YY
    std::string month;      // the two month characters of the name
    std::string day;        // the two day characters of the name
    int hour = 0;           // as it reads, not checked
    int32_t fileTime = 0;   // sample time of that date and hour
};
// nullopt for names that do not parse as dated data files (stem of 7 characters or
// fewer, a date stem of 5 or fewer, month outside 1..12, day outside 1..31).
std::optional<ArchiveName> parseArchiveName(const std::string& fileName);

// Data directory + "Y<yyyy>/M<mm>/" and, with the daily level, "D<dd>/".
std::string archiveDirectory(const std::string& dataDirectory, const ArchiveName& name, bool dailyLevel);

bool endsWith(const std::string& text, const std::string& suffix);

} // namespace kalto
