#pragma once
// The text of the ASCII export: header lines and per-record lines of the five kinds,
// CR LF line ends, 8-bit text (degree sign 0xB0). Pure formatting over header and
// record bytes, so that tests and benchmarks can drive it without files.
#include <climits>
#include <cstdint>
#include <string>
#include "datafiles/file_layouts.h"

namespace kalto {

class AsciiFormatter {
public:
    // circular picks the (lcp, rcp) column header of BRT and TRK files.
    AsciiFormatter(const DataFileHeader& header, bool circular);

    // The lines before the first record.
    std::string headerText() const;
    // Upper bound of the text one record produces (TRK: 100 lines).
    size_t maxRecordText() const { return maxRecordText_; }
    // Writes the line(s) of one record (recordLength bytes) and returns the end.
    char* appendRecord(char* out, const uint8_t* record);

private:
    char* appendTime(char* out, int32_t time);

    const DataFileHeader& header_;
    bool circular_;
    uint32_t n_;
    size_t maxRecordText_;
    int64_t cachedDay_ = INT64_MIN;
    char datePrefix_[64];
    size_t datePrefixLength_ = 0;
};

} // namespace kalto
