// ASCII export of one day of one-second data (86,400 records, 7 frequencies) against
// the plain way: fread the records, snprintf each line, fwrite it, flush to disk.
#include <benchmark/benchmark.h>
#include <cstring>
#include <unistd.h>
#include "bench_datafiles_support.h"
#include "datafiles/ascii_export.h"
#include "fileio/files.h"

namespace kalto::bench {
namespace {

constexpr int kRecords = 86400;

struct DayFiles {
    std::string dir = scratchDirectory();
    DayFiles() {
        const int32_t start = encodeTimestamp(CalendarTime{2024, 5, 6, 0, 0, 0});
        writeFile(dir + "day.BRT", brtFile(start, kRecords));
        writeFile(dir + "day.HKD", hkdFile(start, kRecords));
    }
    ~DayFiles() { removeTree(dir); }
};

DayFiles& day() {
    static DayFiles files;
    return files;
}

void BM_Export(benchmark::State& state, const char* name) {
    Files files(day().dir);
    const std::string path = day().dir + name;
    for (auto _ : state) Transform_to_ASCII(files, 1, path, day().dir, false);
    state.counters["lines/s"] = benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// The baseline: the same text, formatted by snprintf line by line.
void timePrefix(char*& p, int32_t t) {
    const CalendarTime c = decodeTimestamp(t);
    p += std::sprintf(p, "%02d , %02d , %02d , %02d , %02d , %02d ", c.year - 2000, c.month, c.day, c.hour, c.minute, c.second);
}

void BM_SnprintfBaseline(benchmark::State& state, bool hkd) {
    const std::string in = day().dir + (hkd ? "day.HKD" : "day.BRT");
    const std::string out = in + ".BASE";
    const size_t n = kFrequencies.size();
    const size_t header = hkd ? 12 + 4 * n : 20 + 4 * n;
    const size_t recordLength = hkd ? 20 + 8 * n : 12 + 8 * n;
    std::vector<uint8_t> record(recordLength);
    for (auto _ : state) {
        FILE* f = std::fopen(in.c_str(), "rb");
        FILE* o = std::fopen(out.c_str(), "wb");
        std::fseek(f, long(header), SEEK_SET);
        char line[2048];
        while (std::fread(record.data(), 1, recordLength, f) == recordLength) {
            char* p = line;
            int32_t t;
            std::memcpy(&t, record.data(), 4);
            timePrefix(p, t);
            auto v = [&](size_t i) {
                float x;
                std::memcpy(&x, record.data() + 4 + 4 * i, 4);
                return double(x);
            };
            if (hkd) {
                for (size_t i = 0; i <= n; ++i) p += std::snprintf(p, 64, ", %5.1f  ", v(i));
                for (size_t i = 0; i < n; ++i) p += std::snprintf(p, 64, ", %5.3f  ", v(1 + n + i));
                p += std::snprintf(p, 64, ", %6.1f , %1.0f\r\n", v(1 + 2 * n), v(2 + 2 * n));
            } else {
                for (size_t i = 0; i < 2 * n + 2; ++i) p += std::snprintf(p, 64, ", %6.2f ", v(i));
                p += std::snprintf(p, 8, "\r\n");
            }
            std::fwrite(line, 1, size_t(p - line), o);
        }
        std::fflush(o);
        fsync(fileno(o));
        std::fclose(o);
        std::fclose(f);
    }
    state.counters["lines/s"] = benchmark::Counter(double(kRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Export, brt_day_n7, "day.BRT")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SnprintfBaseline, brt_day_n7, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Export, hkd_day_n7, "day.HKD")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SnprintfBaseline, hkd_day_n7, true)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace kalto::bench
