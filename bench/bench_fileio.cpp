/*
 * Times three file primitives: opening a data file for append, writing one record of 64 or 4096
 * bytes and closing it; moving a freshly written 64 KiB file with a flush; and encoding then
 * decoding a default host configuration. Each file benchmark works in its own scratch folder and
 * removes it when done.
 */
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "app/config_file.h"
#include "fileio/files.h"

using namespace kalto;

namespace {
std::string scratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kalto-bench-XXXXXX").string();
    return std::string(mkdtemp(pattern.data())) + "/";
}

// The common case of every data file write: exclusive open, one record, close.
void BM_OpenWriteClose(benchmark::State& state) {
    const std::string dir = scratchDirectory();
    Files files(dir);
    const std::vector<char> record(static_cast<size_t>(state.range(0)), 'r');
    for (auto _ : state) {
        // "a+b" appends, so TMP.BRT grows by one record every iteration.
        const FileHandle h = files.Open_File("Bench --> TBench::Write", dir + "TMP.BRT", "a+b");
        files.Write_To_File("Bench --> TBench::Write", record.data(), 1, record.size(), h);
        files.Close_File(h);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenWriteClose)->Arg(64)->Arg(4096);

// Finishing a data file: flushed move into the data directory.
void BM_MoveFile(benchmark::State& state) {
    const std::string dir = scratchDirectory();
    Files files(dir);
    const std::vector<char> content(64 * 1024, 'd');
    for (auto _ : state) {
        state.PauseTiming();
        // The file is rewritten with the clock paused, so only Move_File is timed.
        const FileHandle h = files.Open_File("Bench --> TBench::Move", dir + "TMP.BRT", "w+b");
        files.Write_To_File("Bench --> TBench::Move", content.data(), 1, content.size(), h);
        files.Close_File(h);
        state.ResumeTiming();
        files.Move_File(dir + "TMP.BRT", dir + "FINAL.BRT", "Bench --> TBench::Move", false);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MoveFile);

void BM_ConfigRoundTrip(benchmark::State& state) {
    // The configuration is built once; each iteration encodes it and decodes into a fresh
    // HostConfig.
    const HostConfig config = HostConfig::defaultsFor("/home/operator/kalto");
    for (auto _ : state) {
        HostConfig loaded;
        const std::vector<uint8_t> bytes = encodeHostConfig(config);
        benchmark::DoNotOptimize(decodeHostConfig(bytes, loaded));
    }
}
BENCHMARK(BM_ConfigRoundTrip);
} // namespace
