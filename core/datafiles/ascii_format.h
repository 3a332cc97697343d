#pragma once
// The text of the ASCII export: header lines and per-record lines of the five kinds,
// CR LF line ends, 8-bit text (degree sign 0xB0). Pure formatting over header and
// record bytes, so that tests and benchmarks can drive it without files.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>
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
    // Writes `count` values of one field with what precedes and follows each; one
    // function per value format of the export, the format compiled into it.
    using AppendValues = char* (*)(char* out, const uint8_t* values, uint64_t count);
    // The values of one field as the export prints them: where they lie in the record,
    // how many, and their writer.
    struct Column {
        uint64_t offset = 0;
        uint64_t count = 0;
        AppendValues append = nullptr;
    };
    static Column columnOf(const RecordField& field, uint32_t n);

    char* appendTime(char* out, int32_t time);

    const DataFileHeader& header_;
    bool circular_;
    // A record prints one line per sub-sample: the time, with sub-samples the number of
    // the sub-sample and its values, then the record's own printed fields in order.
    uint32_t lines_ = 1;
    bool hasSubSamples_ = false;
    Column subSample_;            // offset of sub-sample 0, values of one sub-sample
    std::vector<Column> columns_;
    size_t maxRecordText_;
    int64_t cachedMinute_ = INT64_MIN;
    char minuteText_[32];
    size_t minuteTextLength_ = 0;
};

} // namespace kalto
