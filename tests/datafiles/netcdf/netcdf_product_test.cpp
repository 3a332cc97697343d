/*
 * Checks writeNetCdfProduct, which reads a binary data file and writes a CF-1.8 netCDF product:
 * time in Unix seconds, per-kind variables with units and standard names, fill values for missing
 * or invalid data, and global attributes from the NetCdfSource. FileImage builds input files in a
 * scratch directory, the fixture converts them beside themselves, and NcReader reads the result
 * back. Missing or unknown inputs, unwritable outputs and short files each map to their own
 * NetCdfOutcome.
 */
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include "datafiles/netcdf/nc_reader.h"
#include "datafiles/netcdf/netcdf_product.h"
#include "datafiles/netcdf/netcdf_variables.h"
#include "datafiles/test_support.h"

namespace kalto {
namespace {

using test::FileImage;
using test::NcReader;
using test::stamp;

// Source facts for the tests; the polarisation flag selects h/v or lcp/rcp channel names.
NetCdfSource station(bool circular = false) {
    NetCdfSource s;
    s.station = "ORVEN Lindenfeld";
    s.latitude = 50.5f;
    s.longitude = 7.25f;
    s.modelNumber = 4;
    s.circularPolarisation = circular;
    s.programVersion = "8.02";
    s.createdAt = stamp(2026, 1, 2, 3, 4, 5);
    return s;
}

class NetCdfProduct : public ::testing::Test {
protected:
    // Writes the image under the given name and converts it to the path netCdfPathFor gives, the
    // same name with .NC appended.
    NetCdfOutcome convert(const FileImage& image, const std::string& name, bool circular = false) {
        image.write(dir / name);
        return writeNetCdfProduct(files, dir / name, netCdfPathFor(dir / name), station(circular));
    }
    test::ScratchDir dir;
    // Files is built after dir, the member order it depends on.
    Files files{dir.path()};
};

TEST_F(NetCdfProduct, BrightnessTemperaturesReadBackWithTimesUnitsAndFills) {
    FileImage f;
    f.kind = DataFileKind::BRT;
    f.frequencies = {22.24f, 31.4f};
    // Each BRT record holds two polarisations per frequency, then elevation and azimuth: 2 × 2
    // temperatures plus two angles.
    f.records = {{stamp(2024, 5, 6, 7, 8, 9), {250.5f, 251.5f, 260.0f, NAN, 45.0f, 180.0f}},
                 {stamp(2024, 5, 6, 7, 8, 10), {25000.0f, 252.0f, 261.0f, 262.0f, 90.0f, 270.5f}}};
    ASSERT_EQ(convert(f, "MEAS.BRT"), NetCdfOutcome::Written);

    NcReader nc(dir / "MEAS.BRT.NC");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.dimension("time"), 2u);
    EXPECT_EQ(nc.dimension("frequency"), 2u);
    EXPECT_EQ(nc.dimension("polarisation"), 2u);
    // 2024-05-06 07:08:09 UTC is 1714979289 s after 1970-01-01.
    EXPECT_EQ(nc.doubles("time"), (std::vector<double>{1714979289.0, 1714979290.0}));
    EXPECT_EQ(nc.text("time", "units"), "seconds since 1970-01-01 00:00:00");
    EXPECT_EQ(nc.text("time", "standard_name"), "time");
    EXPECT_EQ(nc.floats("frequency"), (std::vector<float>{22.24f, 31.4f}));
    EXPECT_EQ(nc.text("frequency", "units"), "GHz");
    EXPECT_EQ(nc.strings("polarisation"), (std::vector<std::string>{"h", "v"}));
    EXPECT_EQ(nc.dimensionsOf("tb"), (std::vector<std::string>{"time", "frequency", "polarisation"}));
    EXPECT_EQ(nc.text("tb", "units"), "K");
    EXPECT_EQ(nc.text("tb", "standard_name"), "brightness_temperature");
    EXPECT_EQ(nc.floatAttribute("tb", "_FillValue"), kNcFloatFill);
    // NaN and the 25000 K invalid marker are missing values.
    EXPECT_EQ(nc.floats("tb"), (std::vector<float>{250.5f, 251.5f, 260.0f, kNcFloatFill, kNcFloatFill, 252.0f,
                                                   261.0f, 262.0f}));
    EXPECT_EQ(nc.floats("elevation_angle"), (std::vector<float>{45.0f, 90.0f}));
    EXPECT_EQ(nc.floats("azimuth_angle"), (std::vector<float>{180.0f, 270.5f}));
    EXPECT_EQ(nc.text("azimuth_angle", "units"), "degree");
    EXPECT_EQ(nc.floats("latitude"), (std::vector<float>{50.5f}));
    EXPECT_EQ(nc.floats("longitude"), (std::vector<float>{7.25f}));

    EXPECT_EQ(nc.text(nullptr, "Conventions"), "CF-1.8");
    EXPECT_EQ(nc.text(nullptr, "institution"), "ORVEN Lindenfeld");
    EXPECT_EQ(nc.text(nullptr, "source"), "ORVEN-KALTO microwave radiometer model 4; host program kalto 8.02");
    // history combines the creation stamp, the program version and the input file name.
    EXPECT_EQ(nc.text(nullptr, "history"), "2026-01-02T03:04:05Z created by kalto 8.02 from MEAS.BRT");
    EXPECT_EQ(nc.text(nullptr, "source_file"), "MEAS.BRT");
    EXPECT_EQ(nc.text(nullptr, "source_kind"), "BRT");
    EXPECT_EQ(nc.text(nullptr, "polarisation_kind"), "linear");
}

TEST_F(NetCdfProduct, CircularPolarisationNamesItsChannels) {
    ASSERT_EQ(convert(test::hourlyBrt(stamp(2024, 1, 1), 3, {23.0f}), "C.BRT", true), NetCdfOutcome::Written);
    NcReader nc(dir / "C.BRT.NC");
    EXPECT_EQ(nc.strings("polarisation"), (std::vector<std::string>{"lcp", "rcp"}));
    EXPECT_EQ(nc.text(nullptr, "polarisation_kind"), "circular");
}

TEST_F(NetCdfProduct, FileWithoutRecordsHasAnEmptyTimeAxis) {
    FileImage f;
    f.kind = DataFileKind::BRT;
    f.frequencies = {22.24f, 23.04f, 31.4f};
    // Without records the frequency axis is still written; the unlimited time axis has length 0.
    ASSERT_EQ(convert(f, "EMPTY.BRT"), NetCdfOutcome::Written);
    NcReader nc(dir / "EMPTY.BRT.NC");
    ASSERT_TRUE(nc.ok());
    EXPECT_EQ(nc.dimension("time"), 0u);
    EXPECT_EQ(nc.dimension("frequency"), 3u);
    EXPECT_TRUE(nc.floats("tb").empty());
    EXPECT_EQ(nc.floats("frequency").size(), 3u);
}

// More records than one chunk along time: every chunk lands at its place.
TEST_F(NetCdfProduct, RecordsBeyondOneChunkKeepTheirOrder) {
    const int32_t start = stamp(2025, 3, 4);
    // 7300 records one second apart, more than one chunk along time.
    ASSERT_EQ(convert(test::hourlyBrt(start, 7300, {22.24f, 31.4f}), "DAY.BRT"), NetCdfOutcome::Written);
    NcReader nc(dir / "DAY.BRT.NC");
    const auto times = nc.doubles("time");
    const auto tb = nc.floats("tb");
    ASSERT_EQ(times.size(), 7300u);
    ASSERT_EQ(tb.size(), 7300u * 4);
    // Every 97th record is checked, spread across all chunks.
    for (size_t i = 0; i < times.size(); i += 97) {
        // Record i lies i seconds after the start.
        EXPECT_EQ(times[i], unixSecondsOf(start) + double(i));
        // Value 4i + 3 is the last channel of record i: second frequency, second polarisation.
        EXPECT_EQ(tb[4 * i + 3], 250.0f + float(i % 10) + 3.0f) << i;
    }
}

// One variable to check in one converted file: its expected dimensions, standard name (null for
// none), units and values.
struct KindCase {
    const char* name;
    FileImage image;
    const char* variable;
    std::vector<std::string> dims;
    const char* standardName;
    const char* units;
    std::vector<float> values;
};

FileImage image(DataFileKind kind, std::vector<float> frequencies, std::vector<float> values) {
    FileImage f;
    f.kind = kind;
    f.frequencies = std::move(frequencies);
    f.records = {{stamp(2024, 2, 29, 23, 59, 59), std::move(values)}};
    return f;
}

// In the two-frequency HKD cases the second stability is NaN and reads back as fill; the LIW value
// 250 reads back as 0.25 in kg m-2.
std::vector<KindCase> kindCases() {
    // A TRK record starts with two angle values, followed by 200 temperatures: 100 sub-samples of
    // one frequency in two polarisations.
    std::vector<float> track{10.0f, 20.0f};
    for (int k = 0; k < 200; ++k) track.push_back(200.0f + float(k));
    // tb holds only the 200 temperatures, without the two leading values.
    std::vector<float> trackTb(track.begin() + 2, track.end());
    return {
        {"HKD.HKD", image(DataFileKind::HKD, {22.0f, 31.0f}, {290.0f, 300.0f, 301.0f, 0.01f, NAN, 1013.0f, 1.0f, 7.0f}),
         "receiver_temperature", {"time", "frequency"}, nullptr, "K", {300.0f, 301.0f}},
        {"HKD.HKD", image(DataFileKind::HKD, {22.0f, 31.0f}, {290.0f, 300.0f, 301.0f, 0.01f, NAN, 1013.0f, 1.0f, 7.0f}),
         "receiver_stability", {"time", "frequency"}, nullptr, "K", {0.01f, kNcFloatFill}},
        {"HKD.HKD", image(DataFileKind::HKD, {22.0f}, {290.0f, 300.0f, 0.01f, 1013.0f, 0.0f, 7.0f}), "air_pressure",
         {"time"}, "air_pressure", "hPa", {1013.0f}},
        {"HKD.HKD", image(DataFileKind::HKD, {22.0f}, {290.0f, 300.0f, 0.01f, 1013.0f, 0.0f, 7.0f}),
         "environment_temperature", {"time"}, "air_temperature", "K", {290.0f}},
        {"IWV.IWV", image(DataFileKind::IWV, {}, {14.5f, 90.0f, 0.0f}), "iwv", {"time"},
         "atmosphere_mass_content_of_water_vapor", "kg m-2", {14.5f}},
        {"LIW.LIW", image(DataFileKind::LIW, {}, {250.0f, 3.0f, 4.0f, 90.0f, 0.0f}), "lwp", {"time"},
         "atmosphere_mass_content_of_cloud_liquid_water", "kg m-2", {0.25f}},
        {"LIW.LIW", image(DataFileKind::LIW, {}, {250.0f, 3.0f, 4.0f, 90.0f, 0.0f}), "lwc", {"time"}, nullptr,
         "g m-2", {3.0f}},
        {"TRK.TRK", image(DataFileKind::TRK, {22.0f}, track), "tb",
         {"time", "sub_sample", "frequency", "polarisation"}, "brightness_temperature", "K", trackTb},
        {"TRK.TRK", image(DataFileKind::TRK, {22.0f}, track), "elevation_angle", {"time"}, nullptr, "degree",
         {10.0f}},
    };
}

TEST_F(NetCdfProduct, EveryKindWritesItsQuantitiesWithUnits) {
    // Each case writes and converts its file before reading it, so cases sharing a file name do
    // not disturb each other.
    for (const auto& c : kindCases()) {
        SCOPED_TRACE(std::string(c.name) + " " + c.variable);
        ASSERT_EQ(convert(c.image, c.name), NetCdfOutcome::Written);
        NcReader nc(dir / (std::string(c.name) + ".NC"));
        ASSERT_TRUE(nc.ok());
        // The same record time for every kind, read back as Unix seconds.
        EXPECT_EQ(nc.doubles("time"), (std::vector<double>{1709251199.0})); // 2024-02-29 23:59:59 UTC
        EXPECT_EQ(nc.dimensionsOf(c.variable), c.dims);
        // A null standard name expects the attribute to be absent.
        EXPECT_EQ(nc.text(c.variable, "standard_name"), c.standardName ? c.standardName : "<none>");
        EXPECT_EQ(nc.text(c.variable, "units"), c.units);
        EXPECT_EQ(nc.floats(c.variable), c.values);
        // The kind is the first three letters of the file name.
        EXPECT_EQ(nc.text(nullptr, "source_kind"), std::string(c.name).substr(0, 3));
    }
}

TEST_F(NetCdfProduct, RainFlagIsAByteFlagWithMissingValues) {
    FileImage f = image(DataFileKind::HKD, {22.0f}, {290.0f, 300.0f, 0.01f, 1013.0f, 1.0f, 7.0f});
    f.records.push_back({f.records[0].first + 1, {290.0f, 300.0f, 0.01f, 1013.0f, 0.0f, 7.0f}});
    f.records.push_back({f.records[0].first + 2, {290.0f, 300.0f, 0.01f, 1013.0f, NAN, 7.0f}});
    ASSERT_EQ(convert(f, "RAIN.HKD"), NetCdfOutcome::Written);
    NcReader nc(dir / "RAIN.HKD.NC");
    // 1 and 0 keep their values; NaN becomes the byte fill.
    EXPECT_EQ(nc.bytes("rain_flag"), (std::vector<signed char>{1, 0, kNcFlagFill}));
    EXPECT_EQ(nc.text("rain_flag", "flag_meanings"), "no_rain rain");
    // The last value of each record.
    EXPECT_EQ(nc.floats("radiometer_value"), (std::vector<float>{7.0f, 7.0f, 7.0f}));
}

TEST_F(NetCdfProduct, RetrievalFilesTellTheirTimeReferenceAndAlgorithm) {
    FileImage f = image(DataFileKind::IWV, {}, {14.5f, 90.0f, 0.0f});
    f.timeReference = 0;
    f.algorithm = 2;
    ASSERT_EQ(convert(f, "LOCAL.IWV"), NetCdfOutcome::Written);
    NcReader nc(dir / "LOCAL.IWV.NC");
    // The test expects time reference 0 to read as local time and algorithm 2 as neural network,
    // with a note on the time axis.
    EXPECT_EQ(nc.text(nullptr, "time_reference"), "local time");
    EXPECT_EQ(nc.text(nullptr, "retrieval_algorithm"), "neural network");
    EXPECT_EQ(nc.text("time", "comment"), "the radiometer's local time, not UTC");
}

TEST_F(NetCdfProduct, RefusalsLeaveNoOutput) {
    // A missing input is refused before anything is written.
    EXPECT_EQ(writeNetCdfProduct(files, dir / "NONE.BRT", dir / "NONE.BRT.NC", station()),
              NetCdfOutcome::MissingInput);
    // Twelve bytes that do not start with a known file code.
    test::writeBytes(dir / "JUNK.BRT", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(writeNetCdfProduct(files, dir / "JUNK.BRT", dir / "JUNK.BRT.NC", station()),
              NetCdfOutcome::UnknownCode);
    // A refused input leaves no output file.
    EXPECT_FALSE(test::exists(dir / "JUNK.BRT.NC"));
    test::hourlyBrt(stamp(2024, 1, 1), 2, {22.0f}).write(dir / "OK.BRT");
    // The output directory does not exist.
    EXPECT_EQ(writeNetCdfProduct(files, dir / "OK.BRT", dir / "missing/OK.BRT.NC", station()),
              NetCdfOutcome::OutputFailed);
}

TEST_F(NetCdfProduct, CountBeyondTheRecordsWritesWhatIsThere) {
    FileImage f = test::hourlyBrt(stamp(2024, 1, 1), 3, {22.0f});
    f.countOverride = 5;
    // The header claims 5 records but only 3 follow: the outcome is a read failure, yet the 3
    // records are still written.
    ASSERT_EQ(convert(f, "SHORT.BRT"), NetCdfOutcome::ReadFailed);
    EXPECT_EQ(NcReader(dir / "SHORT.BRT.NC").dimension("time"), 3u);
}

TEST(NetCdfPaths, BesideTheFileOrInTheOutputDirectory) {
    EXPECT_EQ(netCdfPathFor("/data/MEAS.BRT"), "/data/MEAS.BRT.NC");
    // An output directory replaces the input's directory; the file name stays.
    EXPECT_EQ(netCdfPathFor("/data/MEAS.BRT", "/out/"), "/out/MEAS.BRT.NC");
}

TEST_F(NetCdfProduct, NcdumpReadsTheHeader) {
    ASSERT_EQ(convert(test::hourlyBrt(stamp(2024, 1, 1), 10, {22.24f, 31.4f}), "DUMP.BRT"), NetCdfOutcome::Written);
    // Runs the ncdump tool named by the KALTO_NCDUMP macro with -h, which prints only the header;
    // the path is single-quoted for the shell.
    FILE* pipe = popen((std::string(KALTO_NCDUMP) + " -h '" + dir / "DUMP.BRT.NC" + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    // A zero status means ncdump exited without error.
    EXPECT_EQ(pclose(pipe), 0);
    // Each line is searched in the header text, which is printed in full on a failure.
    for (const char* expected :
         {"time = UNLIMITED ; // (10 currently)", "frequency = 2 ;", "polarisation = 2 ;",
          "float tb(time, frequency, polarisation) ;", "tb:standard_name = \"brightness_temperature\" ;",
          "double time(time) ;", "string polarisation(polarisation) ;", ":Conventions = \"CF-1.8\" ;"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
}

} // namespace
} // namespace kalto
