// One archiving run over 10,000 hourly files in the data directory (joined into daily
// files, hourly files deleted): files per second, and the resident memory before and
// after (it should not grow with the number of files).
#include <benchmark/benchmark.h>
#include <fstream>
#include "bench_datafiles_support.h"
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "fileio/files.h"

namespace kalto::bench {
namespace {

// At one file per hour this spans about 417 days, so the files reach into a second year, and the
// cleanup after each run removes both year folders.
constexpr int kHourlyFiles = 10000;

// Reads the "VmRSS:" line of the process status; substr(6) skips that label, and stol skips the
// spaces and stops at " kB". Returns 0 when the line is not found.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

void layHourlyFiles(const std::string& data) {
    const int32_t first = encodeTimestamp(CalendarTime{2023, 1, 1, 0, 0, 0});
    for (int i = 0; i < kHourlyFiles; ++i) {
        const int32_t t = first + i * 3600;
        const CalendarTime c = decodeTimestamp(t);
        char name[32];
        // Names are YYHHDDHH-style: two-digit year (year minus 2000), month, day and hour, each
        // with 10 records starting at that hour.
        std::snprintf(name, sizeof name, "%02d%02d%02d%02d.BRT", c.year - 2000, c.month, c.day, c.hour);
        writeFile(data + name, brtFile(t, 10));
    }
}

void BM_ArchiveRun(benchmark::State& state) {
    const std::string dir = scratchDirectory();
    const std::string data = dir + "DATA/";
    // The data folder must exist before files are laid into it.
    std::system(("mkdir -p '" + data + "'").c_str());
    Files files(dir);
    FixedClock clock(CalendarTime{2025, 1, 1, 0, 0, 0});
    TBackThreads pool(files, clock);
    DataFileSettings s;
    s.dataDirectory = data;
    s.archiveEnabled = true;
    s.archiveDaily = true;
    s.autoConcat = true;
    s.deleteHourFiles = true;
    pool.setSettings(s);
    long before = 0, after = 0;
    for (auto _ : state) {
        // Laying the files and reading memory are kept out of the timed span.
        state.PauseTiming();
        layHourlyFiles(data);
        before = residentKilobytes();
        state.ResumeTiming();
        pool.Start_Archiving();
        // Only the time up to an idle pool is counted, so the whole archiving run is inside the
        // measurement.
        pool.waitUntilIdle();
        state.PauseTiming();
        after = residentKilobytes();
        std::system(("rm -rf '" + data + "Y2023' '" + data + "Y2024'").c_str());
        state.ResumeTiming();
    }
    // kIsRate divides the file count by the elapsed time, giving files per second.
    state.counters["files/s"] = benchmark::Counter(double(kHourlyFiles) * double(state.iterations()), benchmark::Counter::kIsRate);
    // These hold the values of the last iteration only.
    state.counters["rss_before_kB"] = double(before);
    state.counters["rss_after_kB"] = double(after);
    pool.shutdown();
    removeTree(dir);
}

BENCHMARK(BM_ArchiveRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace kalto::bench
