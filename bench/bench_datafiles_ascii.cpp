// ASCII export of one day of one-second data (7 frequencies): BRT and HKD with 86,400
// records, TRK with 864 records (86,400 lines), in mode 1 (FILE.ASC beside the file)
// and mode 2 (the temporary copy of a finished live file, deleted afterwards).
// Beside each: the floor, the same bytes written with one large write and the same
// flush to the disk; the formatting alone, on one thread into memory; and the plain
// way, fread, snprintf per line, fwrite, flush.
// Times are process CPU (the export formats on every core) and real time; the ratios
// to the floor follow the table. The comparison with a numpy writer of the same text is
// export_vs_numpy.py (run by heavy_roads.sh).
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include "bench_datafiles_support.h"
#include "bench_ratios.h"
#include "datafiles/ascii_export.h"
#include "datafiles/ascii_format.h"
#include "datafiles/data_file_access.h"
#include "fileio/files.h"

namespace kalto::bench {
namespace {

std::vector<char> readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void countLines(benchmark::State& state) {
    state.counters["lines/s"] = benchmark::Counter(double(kDayRecords) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Mode 1: KIND is "BRT", "HKD" or "TRK".
void BM_Export(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::string path = day().dir + "day." + kind;
    for (auto _ : state) Transform_to_ASCII(files, 1, path, day().dir, false);
    countLines(state);
}

// Mode 2: the caller's copy "ASCII_<KIND>.TMP" is laid out before each run.
void BM_ExportMode2(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::vector<char> bytes = readAll(day().dir + "day." + kind);
    const std::string copy = day().dir + "ASCII_" + kind + ".TMP";
    for (auto _ : state) {
        state.PauseTiming();
        writeFile(copy, std::vector<uint8_t>(bytes.begin(), bytes.end()));
        state.ResumeTiming();
        Transform_to_ASCII(files, 2, std::string("TMP.") + kind, day().dir, false);
    }
    countLines(state);
}

// The formatting alone, on one thread, into memory: what the export costs beyond the
// disk and what its other threads can take off this one.
void BM_FormatOnly(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::string path = day().dir + "day." + kind;
    const std::vector<char> bytes = readAll(path);
    ScopedFile input(files, "bench", path, "rb");
    const HeaderRead h = readDataFileHeader(files, "bench", input.get());
    const uint64_t records = h.geometry.readableRecords(h.header.count);
    AsciiFormatter formatter(h.header, false);
    std::vector<char> text(formatter.maxRecordText());
    size_t produced = 0;
    for (auto _ : state) {
        for (uint64_t i = 0; i < records; ++i) {
            const auto* record = reinterpret_cast<const uint8_t*>(bytes.data()) + h.geometry.headerLength +
                                 i * h.geometry.recordLength;
            produced += size_t(formatter.appendRecord(text.data(), record) - text.data());
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(produced));
    countLines(state);
}

// The floor: the export's own bytes in one write, then the flush the export does.
void BM_SingleWriteFloor(benchmark::State& state, const char* kind) {
    Files files(day().dir);
    const std::string path = day().dir + "day." + kind;
    Transform_to_ASCII(files, 1, path, day().dir, false);
    const std::vector<char> text = readAll(path + ".ASC");
    const std::string out = path + ".FLOOR";
    for (auto _ : state) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The plain way: the same text, formatted by snprintf line by line.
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
    countLines(state);
}

#define KALTO_EXPORT_BENCH(kind)                                                                                    \
    BENCHMARK_CAPTURE(BM_Export, kind##_mode1, #kind)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_ExportMode2, kind##_mode2, #kind)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_FormatOnly, kind, #kind)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_SingleWriteFloor, kind, #kind)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()

KALTO_EXPORT_BENCH(BRT);
KALTO_EXPORT_BENCH(HKD);
KALTO_EXPORT_BENCH(TRK);
BENCHMARK_CAPTURE(BM_SnprintfBaseline, BRT, false)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(BM_SnprintfBaseline, HKD, true)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
} // namespace kalto::bench

int main(int argc, char** argv) {
    using kalto::bench::RatioPair;
    std::vector<RatioPair> pairs;
    for (const char* kind : {"BRT", "HKD", "TRK"}) {
        const std::string k = kind;
        const std::string floor = "BM_SingleWriteFloor/" + k;
        pairs.push_back({k + " mode 1 / single write", "BM_Export/" + k + "_mode1", floor});
        pairs.push_back({k + " mode 2 / single write", "BM_ExportMode2/" + k + "_mode2", floor});
    }
    pairs.push_back({"snprintf BRT / single write", "BM_SnprintfBaseline/BRT", "BM_SingleWriteFloor/BRT"});
    pairs.push_back({"snprintf HKD / single write", "BM_SnprintfBaseline/HKD", "BM_SingleWriteFloor/HKD"});
    return kalto::bench::runWithRatios(argc, argv, std::move(pairs));
}
