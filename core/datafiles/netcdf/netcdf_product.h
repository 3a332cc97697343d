#pragma once
// writeNetCdfProduct: one data file of any of the five kinds as a CF-1.8 netCDF-4 file,
// streamed record chunk by record chunk, compressed and chunked along time.
#include <cstdint>
#include <string>
#include "fileio/files.h"

namespace kalto {

// What the product says about where and by what the data were taken.
struct NetCdfSource {
    std::string station;          // KALTO.CFG station location
    float latitude = 0.0f;        // degrees north
    float longitude = 0.0f;       // degrees east
    int modelNumber = 0;          // the radiometer's model number; 0 unknown
    bool circularPolarisation = false; // "lcp"/"rcp" instead of "h"/"v"
    std::string programVersion;
    int32_t createdAt = 0;        // seconds since 2001-01-01 (the host clock)
};

enum class NetCdfOutcome {
    Written,
    MissingInput,
    UnknownCode,  // not a data file of the five kinds: no output
    OutputFailed, // libnetcdf refused; no output is left behind
    ReadFailed,   // the records ended before the header's count; the records read are written
};

// "<file>.NC", beside the file or in `outDirectory` (with trailing "/") when not empty.
std::string netCdfPathFor(const std::string& file, const std::string& outDirectory = std::string());

NetCdfOutcome writeNetCdfProduct(Files& files, const std::string& input, const std::string& output,
                                 const NetCdfSource& source);

const char* netCdfOutcomeText(NetCdfOutcome outcome);

} // namespace kalto
