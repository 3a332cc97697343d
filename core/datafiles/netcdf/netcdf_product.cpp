/*
 * Converts one data file into a CF-1.8 netCDF-4 product. writeNetCdfProduct reads the header and
 * keeps each record field that has a netCDF layout as an OutVariable. It sizes a time chunk from
 * the widest record, then defines dimensions, coordinates, variables and global attributes before
 * endDefinitions. Records are then read one at a time, with their times and converted field values
 * buffered, and flushed to the file each time a chunk fills and once more at the end. Failures
 * inside NcFile are judged only at close, and the output is removed when libnetcdf failed.
 */
#include "datafiles/netcdf/netcdf_product.h"

#include <netcdf.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "common/cformat.h"
#include "common/timestamp.h"
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"
#include "datafiles/netcdf/nc_file.h"
#include "datafiles/netcdf/netcdf_variables.h"

namespace kalto {

namespace {

// Passed to every Files and reader call made for this conversion.
constexpr const char* kRoutine = "Files --> Files::Transform_to_netCDF";
// Records per chunk along time: an hour of 1-s samples, fewer when a record is large
// (TRK), so that a chunk stays near a megabyte whatever the kind.
constexpr size_t kTimeChunk = 3600;
// One mebibyte; the time chunk is this divided by the widest record's float bytes.
constexpr size_t kChunkBytes = 1 << 20;
// Indexed by the header's algorithm number; a number outside 0..2 gets no retrieval_algorithm
// attribute.
constexpr const char* kAlgorithms[] = {"linear regression", "quadratic regression", "neural network"};

struct Dims {
    int time = -1, frequency = -1, polarisation = -1, subSample = -1;
};

struct Coordinates {
    int time = -1, frequency = -1, polarisation = -1, latitude = -1, longitude = -1;
};

// One output variable: its layout, where its values sit in a record, its netCDF id, and the
// buffers of values not yet flushed. Rain flags go to flags, every other value to floats.
struct OutVariable {
    NcVariableLayout layout;
    FieldPlace place;
    int id = -1;
    std::vector<size_t> shape; // after time
    std::vector<float> floats;
    std::vector<signed char> flags;
};

// Gives the per-record extents after the time axis, where n is the frequency count and 2 the
// polarisations. Example: PerChannel with n = 7 gives {7, 2}, which is 14 values per record.
std::vector<size_t> shapeOf(NcShape shape, uint32_t n) {
    switch (shape) {
    case NcShape::PerRecord: return {};
    case NcShape::PerFrequency: return {n};
    case NcShape::PerChannel: return {n, 2};
    case NcShape::PerSubSampleChannel: return {kTrackSubSamples, n, 2};
    }
    return {};
}

// Dimension ids in the same order as shapeOf's extents, with time first, so that chunk and count
// vectors line up with them.
std::vector<int> dimsOf(NcShape shape, const Dims& d) {
    switch (shape) {
    case NcShape::PerRecord: return {d.time};
    case NcShape::PerFrequency: return {d.time, d.frequency};
    case NcShape::PerChannel: return {d.time, d.frequency, d.polarisation};
    case NcShape::PerSubSampleChannel: return {d.time, d.subSample, d.frequency, d.polarisation};
    }
    return {};
}

// Decodes the header stamp to calendar fields and prints them as ISO 8601 with a Z suffix.
std::string isoTime(int32_t stamp) {
    const CalendarTime t = decodeTimestamp(stamp);
    return cformat("%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Global attributes are written here; polarisation_kind is written only for layouts with extremes,
// and the time reference and algorithm only for layouts with retrieval info.
void describeFile(NcFile& nc, const DataFileHeader& h, const NetCdfSource& source, const std::string& input) {
    const char* kind = kindName(h.layout->kind);
    const std::string name = fileNamePart(input);
    nc.textAttribute(-1, "Conventions", "CF-1.8");
    nc.textAttribute(-1, "title", cformat("ORVEN-KALTO radiometer %s data, %s", kind, source.station.c_str()));
    nc.textAttribute(-1, "institution", source.station);
    nc.textAttribute(-1, "station", source.station);
    nc.floatAttribute(-1, "station_latitude", source.latitude);
    nc.floatAttribute(-1, "station_longitude", source.longitude);
    std::string origin = "ORVEN-KALTO microwave radiometer";
    // Model 0 means unknown, so it is left out of the source text.
    if (source.modelNumber > 0) origin += cformat(" model %d", source.modelNumber);
    if (!source.programVersion.empty()) origin += "; host program kalto " + source.programVersion;
    nc.textAttribute(-1, "source", origin);
    nc.textAttribute(-1, "history", isoTime(source.createdAt) + " created by kalto " + source.programVersion +
                                        " from " + name);
    nc.textAttribute(-1, "featureType", "timeSeries");
    nc.textAttribute(-1, "source_file", name);
    nc.textAttribute(-1, "source_kind", kind);
    if (h.layout->hasExtremes)
        nc.textAttribute(-1, "polarisation_kind", source.circularPolarisation ? "circular" : "linear");
    if (h.layout->hasRetrievalInfo) {
        // Only timeReference 1 is taken as UTC; any other value is reported as local time.
        nc.textAttribute(-1, "time_reference", h.timeReference == 1 ? "UTC" : "local time");
        if (h.algorithm >= 0 && h.algorithm < int32_t(std::size(kAlgorithms)))
            nc.textAttribute(-1, "retrieval_algorithm", kAlgorithms[h.algorithm]);
    }
}

// time is unlimited and chunked like the data. frequency and polarisation get coordinate variables
// only when their dimension was defined. latitude and longitude are scalars whose values are put
// after endDefinitions.
Coordinates defineCoordinates(NcFile& nc, const DataFileHeader& h, const Dims& d, size_t timeChunk) {
    Coordinates c;
    const int timeVar = c.time = nc.defineVariable("time", NC_DOUBLE, {d.time}, {timeChunk});
    nc.textAttribute(timeVar, "standard_name", "time");
    nc.textAttribute(timeVar, "long_name", "time of the sample");
    nc.textAttribute(timeVar, "units", "seconds since 1970-01-01 00:00:00");
    nc.textAttribute(timeVar, "calendar", "standard");
    nc.textAttribute(timeVar, "axis", "T");
    if (h.layout->hasRetrievalInfo && h.timeReference != 1)
        nc.textAttribute(timeVar, "comment", "the radiometer's local time, not UTC");
    if (d.frequency >= 0) {
        const int f = c.frequency = nc.defineVariable("frequency", NC_FLOAT, {d.frequency}, {});
        nc.textAttribute(f, "standard_name", "sensor_band_central_radiation_frequency");
        nc.textAttribute(f, "long_name", "receiver centre frequency");
        nc.textAttribute(f, "units", "GHz");
    }
    if (d.polarisation >= 0) {
        const int p = c.polarisation = nc.defineVariable("polarisation", NC_STRING, {d.polarisation}, {});
        nc.textAttribute(p, "long_name", "polarisation of the receiver channel");
    }
    c.latitude = nc.defineVariable("latitude", NC_FLOAT, {}, {});
    nc.textAttribute(c.latitude, "standard_name", "latitude");
    nc.textAttribute(c.latitude, "units", "degrees_north");
    c.longitude = nc.defineVariable("longitude", NC_FLOAT, {}, {});
    nc.textAttribute(c.longitude, "standard_name", "longitude");
    nc.textAttribute(c.longitude, "units", "degrees_east");
    return c;
}

void defineVariable(NcFile& nc, OutVariable& v, const Dims& d, size_t timeChunk) {
    // Each chunk spans timeChunk records by the variable's full per-record shape, so a chunk never
    // splits a record.
    std::vector<size_t> chunks{timeChunk};
    chunks.insert(chunks.end(), v.shape.begin(), v.shape.end());
    // Rain flags are stored as bytes with fill kNcFlagFill and flag_values 0 and 1; every other
    // variable is a float with fill kNcFloatFill.
    v.id = nc.defineVariable(v.layout.name, v.layout.flag ? NC_BYTE : NC_FLOAT, dimsOf(v.layout.shape, d), chunks);
    if (v.layout.standardName) nc.textAttribute(v.id, "standard_name", v.layout.standardName);
    nc.textAttribute(v.id, "long_name", v.layout.longName);
    if (v.layout.units) nc.textAttribute(v.id, "units", v.layout.units);
    if (v.layout.flag) {
        nc.byteFill(v.id, kNcFlagFill);
        nc.byteAttribute(v.id, "flag_values", {0, 1});
        nc.textAttribute(v.id, "flag_meanings", "no_rain rain");
    } else {
        nc.floatFill(v.id, kNcFloatFill);
    }
    nc.textAttribute(v.id, "coordinates", "latitude longitude");
}

// Multiplies the per-record extents; an empty shape gives 1, a single value per record.
size_t valuesPerRecord(const OutVariable& v) {
    size_t count = 1;
    for (size_t s : v.shape) count *= s;
    return count;
}

// Appends the buffered records at `start` along time and empties the buffers.
void flush(NcFile& nc, int timeVar, std::vector<double>& times, std::vector<OutVariable>& vars, size_t start) {
    if (times.empty()) return;
    // start is the number of records already written, so each chunk lands right after the previous
    // one along the unlimited time dimension.
    nc.putDoubles(timeVar, {start}, {times.size()}, times.data());
    for (auto& v : vars) {
        std::vector<size_t> from{start}, count{times.size()};
        // from is start followed by zeros for the inner dimensions, and count is the record count
        // followed by the inner shape. Example: 3600 records of a PerChannel variable with n = 7
        // give count {3600, 7, 2}.
        from.resize(1 + v.shape.size(), 0);
        count.insert(count.end(), v.shape.begin(), v.shape.end());
        if (v.layout.flag) nc.putBytes(v.id, from, count, v.flags.data());
        else nc.putFloats(v.id, from, count, v.floats.data());
        // Both buffers are cleared, since a variable fills only one of them.
        v.floats.clear();
        v.flags.clear();
    }
    times.clear();
}

} // namespace

std::string netCdfPathFor(const std::string& file, const std::string& outDirectory) {
    // The name part of file is appended to outDirectory as it stands, so outDirectory needs its
    // trailing separator.
    return (outDirectory.empty() ? file : outDirectory + fileNamePart(file)) + ".NC";
}

const char* netCdfOutcomeText(NetCdfOutcome outcome) {
    switch (outcome) {
    case NetCdfOutcome::Written: return "written";
    case NetCdfOutcome::MissingInput: return "does not exist";
    case NetCdfOutcome::UnknownCode: return "is not a data file of a known kind";
    case NetCdfOutcome::OutputFailed: return "could not be written as netCDF";
    case NetCdfOutcome::ReadFailed: return "holds fewer records than its header counts";
    }
    return "";
}

NetCdfOutcome writeNetCdfProduct(Files& files, const std::string& input, const std::string& output,
                                 const NetCdfSource& source) {
    // A missing file and a file that cannot be opened are both reported as MissingInput.
    if (!files.File_Exists(kRoutine, input)) return NetCdfOutcome::MissingInput;
    ScopedFile in(files, kRoutine, input, "rb");
    if (!in.ok()) return NetCdfOutcome::MissingInput;
    const HeaderRead h = readDataFileHeader(files, kRoutine, in.get());
    // A file without receivers has nothing to lay along a frequency axis.
    if (!h.ok() || (h.header.layout->hasFrequencies && h.header.frequencyCount == 0))
        return NetCdfOutcome::UnknownCode;
    const DataFileLayout& layout = *h.header.layout;
    const uint32_t n = h.header.frequencyCount;

    // Fields without a netCDF layout are skipped and never reach the output.
    std::vector<OutVariable> vars;
    for (const RecordField& field : layout.fields)
        if (const auto variable = ncVariableFor(field.id)) {
            OutVariable v;
            v.layout = *variable;
            v.place = placeOf(field, n);
            v.shape = shapeOf(variable->shape, n);
            vars.push_back(std::move(v));
        }
    // widest starts at 1 byte so that the division cannot be by zero. Example: a 56-byte widest
    // record gives 2^20/56 = 18724, which is clamped to 3600; a 2000-byte record gives 524.
    size_t widest = 1;
    for (const auto& v : vars) widest = std::max(widest, valuesPerRecord(v) * sizeof(float));
    const size_t timeChunk = std::clamp<size_t>(kChunkBytes / widest, 1, kTimeChunk);

    // From here on, failures accumulate in nc and are checked once at close, so the steps below do
    // not test ok.
    NcFile nc(output);
    Dims d;
    d.time = nc.defineDimension("time", 0);
    if (layout.hasFrequencies) d.frequency = nc.defineDimension("frequency", n);
    const bool channels = std::any_of(vars.begin(), vars.end(), [](const OutVariable& v) {
        return v.layout.shape == NcShape::PerChannel || v.layout.shape == NcShape::PerSubSampleChannel;
    });
    // A two-entry polarisation dimension exists only when some variable has a per-channel shape.
    if (channels) d.polarisation = nc.defineDimension("polarisation", 2);
    // sub_sample is defined only when a record carries more than one sub-sample.
    if (subSamplesPerRecord(layout) > 1) d.subSample = nc.defineDimension("sub_sample", subSamplesPerRecord(layout));
    const Coordinates c = defineCoordinates(nc, h.header, d, timeChunk);
    for (auto& v : vars) defineVariable(nc, v, d, timeChunk);
    describeFile(nc, h.header, source, input);
    nc.endDefinitions();

    // Coordinate values can be written only in data mode, after endDefinitions.
    nc.putScalar(c.latitude, source.latitude);
    nc.putScalar(c.longitude, source.longitude);
    if (c.frequency >= 0) nc.putFloats(c.frequency, {0}, {n}, h.header.frequencies.data());
    if (c.polarisation >= 0) {
        // Entries 0 and 1 of the polarisation axis are named lcp and rcp for circular
        // polarisation, h and v for linear.
        const char* names[2] = {source.circularPolarisation ? "lcp" : "h", source.circularPolarisation ? "rcp" : "v"};
        nc.putStrings(c.polarisation, 2, names);
    }

    const uint64_t records = h.geometry.readableRecords(h.header.count);
    RecordReader reader(files, kRoutine, in.get(), h.geometry.headerLength, h.geometry.recordLength, records);
    std::vector<double> times;
    size_t written = 0;
    while (const uint8_t* record = reader.next()) {
        int32_t stamp;
        // memcpy reads the stamp and the field values at their byte offsets without assuming any
        // alignment.
        std::memcpy(&stamp, record + kOffsetRecordTime, sizeof stamp);
        times.push_back(unixSecondsOf(stamp));
        for (auto& v : vars)
            for (uint64_t i = 0; i < v.place.count; ++i) {
                float value;
                // A field's values lie 4 bytes apart from its offset. Each value is converted
                // before buffering, so invalid samples become fill values.
                std::memcpy(&value, record + v.place.offset + 4 * i, sizeof value);
                if (v.layout.flag) v.flags.push_back(ncStoredFlag(value));
                else v.floats.push_back(ncStoredValue(v.layout, value));
            }
        // A full chunk is flushed at offset written, and written then grows by its size; count is
        // taken first because flush empties times.
        if (times.size() == timeChunk) {
            const size_t count = times.size();
            flush(nc, c.time, times, vars, written);
            written += count;
        }
    }
    const size_t rest = times.size();
    // Flushes the remaining records, fewer than a chunk; flush does nothing when none remain.
    flush(nc, c.time, times, vars, written);
    written += rest;
    // A failed close means some libnetcdf call failed, so the partial output is deleted.
    if (!nc.close()) {
        std::remove(output.c_str());
        return NetCdfOutcome::OutputFailed;
    }
    // After a short read the written file is kept, but the outcome is ReadFailed; the check
    // compares written with the header's count.
    return reader.failed() || written < uint64_t(h.header.count) ? NetCdfOutcome::ReadFailed : NetCdfOutcome::Written;
}

} // namespace kalto
