// netCDF-4 products of one day of one-second data (7 frequencies): BRT and HKD with
// 86,400 records, TRK with 864, beside the ASCII export of the same file. Counters give
// the output's size and its ratio to the binary file and to the ASCII text.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include "bench_datafiles_support.h"
#include "datafiles/ascii_export.h"
#include "datafiles/netcdf/netcdf_product.h"
#include "fileio/files.h"

namespace kalto::bench {
namespace {

double sizeOf(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? double(s.st_size) : 0.0;
}

void sizes(benchmark::State& state, const std::string& path, const std::string& output) {
    state.counters["out_bytes"] = sizeOf(output);
    state.counters["out/binary"] = sizeOf(output) / sizeOf(path);
    state.counters["records/s"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_NetCdf(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::string path = day().dir + "day." + kind;
    const std::string output = netCdfPathFor(path);
    NetCdfSource source;
    source.station = "bench";
    source.programVersion = "bench";
    for (auto _ : state) writeNetCdfProduct(files, path, output, source);
    sizes(state, path, output);
    // The ASCII text of the same file, written once, for the size comparison.
    Transform_to_ASCII(files, 1, path, day().dir, false);
    state.counters["out/ascii"] = sizeOf(output) / sizeOf(path + ".ASC");
}

void BM_Ascii(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::string path = day().dir + "day." + kind;
    for (auto _ : state) Transform_to_ASCII(files, 1, path, day().dir, false);
    sizes(state, path, path + ".ASC");
}

BENCHMARK_CAPTURE(BM_NetCdf, BRT, "BRT")->Arg(kDayRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_Ascii, BRT, "BRT")->Arg(kDayRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_NetCdf, HKD, "HKD")->Arg(kDayRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_Ascii, HKD, "HKD")->Arg(kDayRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_NetCdf, TRK, "TRK")->Arg(kDayTrackRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_Ascii, TRK, "TRK")->Arg(kDayTrackRecords)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
} // namespace kalto::bench
