// The data files of a measurement on kalto-sim, converted by kalto-tool netcdf: every
// record's time and brightness temperatures come back from the netCDF file unchanged.
#include <gtest/gtest.h>
#include <cstring>
#include "datafiles/netcdf/nc_reader.h"
#include "datafiles/netcdf/netcdf_variables.h"
#include "datafiles/test_support.h"
#include "run_e2e_support.h"
#include "sim_process.h"

namespace kalto::run::e2e {
namespace {

// The BRT file as stored: times and brightness temperatures in record order.
struct BrtValues {
    // Count of frequencies from the header; each record holds 2 * n floats after its time.
    uint32_t n = 0;
    std::vector<int32_t> times;
    std::vector<float> tb;
};

// Record count at byte 4, n at byte 8; the header is 20 + 4n bytes and each record 12 + 8n bytes,
// with the time first and the 2n floats from offset 4. With n = 6, the header is 44, each record
// 60, and record 1 starts at byte 104.
BrtValues readBrt(const std::string& path) {
    const auto bytes = test::readBytes(path);
    BrtValues v;
    // memcpy reads the values at any byte offset in host byte order.
    auto i32 = [&](size_t at) {
        int32_t x;
        std::memcpy(&x, bytes.data() + at, 4);
        return x;
    };
    auto f32 = [&](size_t at) {
        float x;
        std::memcpy(&x, bytes.data() + at, 4);
        return x;
    };
    const int32_t count = i32(4);
    v.n = uint32_t(i32(8));
    const size_t header = 20 + 4 * size_t(v.n), record = 12 + 8 * size_t(v.n);
    for (int32_t r = 0; r < count; ++r) {
        const size_t at = header + size_t(r) * record;
        v.times.push_back(i32(at));
        for (size_t k = 0; k < 2 * v.n; ++k) v.tb.push_back(f32(at + 4 + 4 * k));
    }
    return v;
}

TEST(NetCdfE2e, MeasurementFilesConvertValueForValue) {
    WorkDir dir;
    writeConfig(dir.path(), false);
    writeMdf(dir / "MDF_MBF/SHORT.MDF", definition("SHORT", 300));
    // --speed 600 runs the simulator's clock faster, so send-batch --until-finished can return
    // within its 120 wait.
    sim::e2e::SimProcess sim({"--port", "0", "--start-time", "2024-05-06T10:00:00", "--speed", "600"});
    ASSERT_NE(sim.port(), 0) << sim.firstLine() << sim.stderrText();
    ToolProcess send(dir.path(), {"send-batch", "--radiometer", "127.0.0.1:" + std::to_string(sim.port()),
                                  "--until-finished", dir / "MDF_MBF/SHORT.MDF"});
    ASSERT_EQ(send.finish(120), 0) << send.errors();

    std::vector<std::string> files;
    for (const auto& name : dir.namesIn("DATA"))
        if (name.size() > 4 && (name.ends_with(".BRT") || name.ends_with(".HKD"))) files.push_back("DATA/" + name);
    // The measurement must leave exactly one BRT and one HKD file.
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> args{"netcdf"};
    for (const auto& file : files) args.push_back(dir / file);
    ToolProcess convert(dir.path(), args);
    ASSERT_EQ(convert.finish(60), 0) << convert.errors();

    for (const auto& file : files) {
        SCOPED_TRACE(file);
        // Each conversion is read from the data file's path with ".NC" added.
        test::NcReader nc(dir / (file + ".NC"));
        ASSERT_TRUE(nc.ok());
        const DataFileContent content = readDataFile(dir / file);
        ASSERT_GE(content.count, 4);
        const auto times = nc.doubles("time");
        ASSERT_EQ(times.size(), content.times.size());
        // Each netCDF time must equal the Unix seconds of the stored record time.
        for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], unixSecondsOf(content.times[i]));
    }
    // The directory listing's order is not assumed, so the BRT file is picked by suffix.
    const std::string brt = files[0].ends_with(".BRT") ? files[0] : files[1];
    const BrtValues stored = readBrt(dir / brt);
    test::NcReader nc(dir / (brt + ".NC"));
    EXPECT_EQ(nc.dimension("frequency"), stored.n);
    const auto tb = nc.floats("tb");
    ASSERT_EQ(tb.size(), stored.tb.size());
    for (size_t i = 0; i < tb.size(); ++i)
        EXPECT_EQ(tb[i], stored.tb[i] < 25000.0f ? stored.tb[i] : kNcFloatFill) << i;
}

} // namespace
} // namespace kalto::run::e2e
