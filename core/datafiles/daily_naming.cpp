/*
 * Derives names from the date stamps in data file names: the daily file an hourly file joins, the
 * dash-renamed form that keeps host-stamped files out of the joins, and the date and hour of an
 * archive entry together with the archive directory built from them. Each function parses only the
 * name part and puts the directory back unchanged in front of the result. A name that does not
 * have the expected form gives nullopt, never a guessed name.
 */
#include "datafiles/daily_naming.h"

#include <cctype>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/dir_listing.h"

namespace kalto {

namespace {

// False when the range runs past the end, so callers can test positions without checking the
// length first.
bool allDigits(const std::string& s, size_t from, size_t count) {
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// Assumes both characters are digits; the caller checks them with allDigits first.
int twoDigits(const std::string& s, size_t from) { return (s[from] - '0') * 10 + (s[from + 1] - '0'); }

// atoi of the two characters: leading digits count, anything else stops.
int readAsItReads(const std::string& s) {
    int v = 0;
    // Stops at the first non-digit, so "7_" reads 7 and "_7" reads 0.
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<std::string> dailyFileName(const std::string& path) {
    const std::string dir = directoryPart(path);
    const std::string name = fileNamePart(path);
    const auto dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : name.substr(dot);
    // An 8-character stem such as "24050607" keeps its first six characters: "24050607.BRT"
    // becomes "240506.BRT".
    if (stem.size() < 8) return std::nullopt;
    if (stem.size() == 8) return dir + stem.substr(0, 6) + rest;
    const auto underscore = stem.find('_');
    if (underscore == std::string::npos) return std::nullopt;
    // find takes the first "_", so a prefix that itself holds "_" leaves a stamp of the wrong
    // length. "MEAS_240506_070809" gives the stamp "240506_070809": 13 characters, with "_" at
    // index 6.
    const std::string stamp = stem.substr(underscore + 1);
    if (stamp.size() != 13 || stamp[6] != '_') return std::nullopt;
    return dir + stem.substr(0, underscore + 1) + stamp.substr(0, 6) + rest;
}

std::optional<std::string> inconsistentNameReplacement(const std::string& path) {
    const std::string dir = directoryPart(path);
    std::string name = fileNamePart(path);
    const auto lastDot = name.rfind('.');
    const std::string base = lastDot == std::string::npos ? name : name.substr(0, lastDot);
    if (base.size() < 14) return std::nullopt;
    // The stamp is the last 14 characters of the base. "X_240506_070809.BRT" has a base of 15
    // characters, so the check starts at index 1.
    const size_t at = base.size() - 14;
    if (base[at] != '_' || base[at + 7] != '_' || !allDigits(base, at + 1, 6) || !allDigits(base, at + 8, 6))
        return std::nullopt;
    // Every "_" of the name part changes, including those in the prefix and the extension.
    for (auto& c : name)
        if (c == '_') c = '-';
    return dir + name;
}

std::optional<ArchiveName> parseArchiveName(const std::string& fileName) {
    if (fileName.empty() || fileName[0] == '.') return std::nullopt;
    std::string stem = fileName.substr(0, fileName.find('.'));
    if (stem.size() <= 7) return std::nullopt;
    std::string hour;
    // "240506_070809" has "_" seven from the end, so the hour is "07" and the stem becomes
    // "240506". "24050607" has no such "_", so its last two characters "07" are the hour.
    if (stem[stem.size() - 7] == '_') {
        hour = stem.substr(stem.size() - 6, 2);
        stem.resize(stem.size() - 7);
    } else {
        hour = stem.substr(stem.size() - 2);
        stem.resize(stem.size() - 2);
    }
    if (stem.size() <= 5) return std::nullopt;
    // YYMMDD are the last six characters of what remains, so any prefix before them is accepted.
    const size_t d = stem.size() - 2, m = stem.size() - 4, y = stem.size() - 6;
    if (!allDigits(stem, y, 6)) return std::nullopt;
    ArchiveName a;
    const int day = twoDigits(stem, d), month = twoDigits(stem, m);
    // The day is not checked against the month's length, so 31 in February passes.
    if (day < 1 || day > 31 || month < 1 || month > 12) return std::nullopt;
    a.year = 2000 + twoDigits(stem, y);
    a.month = stem.substr(m, 2);
    a.day = stem.substr(d, 2);
    a.hour = readAsItReads(hour);
    a.fileTime = encodeTimestamp(CalendarTime{a.year, month, day, a.hour, 0, 0});
    return a;
}

std::string archiveDirectory(const std::string& dataDirectory, const ArchiveName& name, bool dailyLevel) {
    // The year is padded to four digits; month and day are the name's own two characters.
    std::string dir = dataDirectory + cformat("Y%04d/M", name.year) + name.month + "/";
    if (dailyLevel) dir += "D" + name.day + "/";
    return dir;
}

} // namespace kalto
