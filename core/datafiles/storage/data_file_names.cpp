/*
 * Builds and parses the file names of the live storage: time-stamped final names, the fixed
 * temporary names, the "PARKED_" names that carry a sequence number and a final name, and the
 * names of recovered or resumed samples. parkedFileName writes the layout that parkedSeparator
 * reads back: prefix, digits, "_", final name.
 */
#include "datafiles/storage/data_file_names.h"

#include "common/cformat.h"

namespace kalto {

std::string timeStampSuffix(const CalendarTime& t) {
    // Each field is padded to two digits; a year before 2000 gives a negative field.
    return cformat("_%02d%02d%02d_%02d%02d%02d", t.year - 2000, t.month, t.day, t.hour, t.minute, t.second);
}

std::string finalDataFileName(const std::string& base, DataFileKind kind, int32_t duration, const CalendarTime& utc) {
    std::string name = base;
    if (duration != kUnlimitedDuration) name += timeStampSuffix(utc);
    return name + "." + kindName(kind);
}

std::string temporaryDataFileName(DataFileKind kind) { return std::string("TMP.") + kindName(kind); }

std::string parkedFileName(int sequence, const std::string& finalName) {
    // %03d pads but does not cut, so sequence 7 with "A.BRT" gives "PARKED_007_A.BRT" and 1234
    // gives "PARKED_1234_A.BRT".
    return cformat("%s%03d_", kParkedPrefix, sequence) + finalName;
}

namespace {
// Position of the "_" after the sequence number of a parked name, npos for other names.
size_t parkedSeparator(const std::string& name) {
    const std::string prefix = kParkedPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return std::string::npos;
    const size_t underscore = name.find('_', prefix.size());
    // Rejects a name with no digits, one with an empty final name, and one with more than six
    // digits, which keeps the later stoi within int range.
    if (underscore == std::string::npos || underscore == prefix.size() || underscore + 1 == name.size() ||
        underscore - prefix.size() > 6)
        return std::string::npos;
    // Only digits may lie between the prefix and the "_".
    for (size_t i = prefix.size(); i < underscore; ++i)
        if (name[i] < '0' || name[i] > '9') return std::string::npos;
    return underscore;
}
} // namespace

std::string finalNameOfParked(const std::string& parkedName) {
    const size_t at = parkedSeparator(parkedName);
    // Everything after the separator, so a final name that itself contains "_" stays whole.
    return at == std::string::npos ? std::string() : parkedName.substr(at + 1);
}

int parkedSequence(const std::string& parkedName) {
    const size_t at = parkedSeparator(parkedName);
    if (at == std::string::npos) return 0;
    const size_t prefix = std::string(kParkedPrefix).size();
    // The separator check guarantees one to six digits here, so stoi cannot throw.
    return std::stoi(parkedName.substr(prefix, at - prefix));
}

std::string recoveredFileName(DataFileKind kind, int32_t firstRecordTime) {
    const CalendarTime t = decodeTimestamp(firstRecordTime);
    return cformat("RECOVERED_TMP_%02d%02d%02d_%02d%02d%02d.", t.year - 2000, t.month, t.day, t.hour, t.minute,
                   t.second) +
           kindName(kind);
}

std::string resumedBaseName(int32_t firstSampleTime) {
    const CalendarTime t = decodeTimestamp(firstSampleTime);
    return cformat("RESUMED_%02d%02d%02d_%02d%02d%02d", t.year - 2000, t.month, t.day, t.hour, t.minute, t.second);
}

std::string numberedName(const std::string& name, int number) {
    // The number goes before the last dot: "M.TRK" with 2 becomes "M_02.TRK", and a name without a
    // dot gets "_02" at its end.
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : name.substr(dot);
    return stem + cformat("_%02d", number) + rest;
}

} // namespace kalto
