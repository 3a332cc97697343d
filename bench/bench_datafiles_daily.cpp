// Joining 24 hourly files (3600 one-second records, 7 frequencies) into their daily file
// through the daily job, directly and through the worker pool, against simply
// concatenating their bytes into one file with one flush. Times are process CPU (the
// pool works on its own threads) and real time; the ratios to the plain concatenation
// follow the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include "bench_datafiles_support.h"
#include "bench_ratios.h"
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/concat_multi_files.h"
#include "datafiles/daily_job.h"
#include "fileio/files.h"

namespace kalto::bench {
namespace {

struct HourFiles {
    std::string dir = scratchDirectory();
    std::vector<std::vector<uint8_t>> hours;
    HourFiles() {
        for (int h = 0; h < 24; ++h)
            hours.push_back(brtFile(encodeTimestamp(CalendarTime{2024, 5, 6, h, 0, 0}), 3600));
    }
    ~HourFiles() { removeTree(dir); }
    std::string hourPath(int h) const {
        char name[16];
        std::snprintf(name, sizeof name, "240506%02d.BRT", h);
        return dir + name;
    }
    void lay() const {
        std::remove((dir + "240506.BRT").c_str());
        for (int h = 0; h < 24; ++h) writeFile(hourPath(h), hours[size_t(h)]);
    }
};

HourFiles& hours() {
    static HourFiles files;
    return files;
}

// As the pool runs them: joins one after another, the hourly files deleted after one
// flush of the daily file.
void BM_DailyJoin(benchmark::State& state) {
    Files files(hours().dir);
    for (auto _ : state) {
        state.PauseTiming();
        hours().lay();
        state.ResumeTiming();
        std::vector<JoinedHourlyFile> joined;
        for (int h = 0; h < 24; ++h) runDailyJob(files, hours().hourPath(h), true, &joined);
        deleteJoinedHourlyFiles(files, joined);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 24 * int64_t(hours().hours[0].size()));
}

void BM_PlainConcatenation(benchmark::State& state) {
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        hours().lay();
        state.ResumeTiming();
        const int out = ::open((hours().dir + "240506.BRT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int h = 0; h < 24; ++h) {
            const int in = ::open(hours().hourPath(h).c_str(), O_RDONLY);
            ssize_t n;
            while ((n = ::read(in, buffer.data(), buffer.size())) > 0) benchmark::DoNotOptimize(::write(out, buffer.data(), size_t(n)));
            ::close(in);
        }
        fsync(out);
        ::close(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 24 * int64_t(hours().hours[0].size()));
}

// The same 24 files through the daily run of the worker pool (kalto-tool daily
// --delete-hourly): submission, one worker per job, deletion after the shared flush.
void BM_DailyRunThroughPool(benchmark::State& state) {
    Files files(hours().dir);
    FixedClock clock;
    TBackThreads pool(files, clock);
    pool.setDialogDeleteHourly(true);
    for (auto _ : state) {
        state.PauseTiming();
        hours().lay();
        state.ResumeTiming();
        TConcatMultiFiles run(pool, files);
        run.start(hours().dir, false, nullptr);
        run.wait();
        pool.waitForPendingJobs();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 24 * int64_t(hours().hours[0].size()));
}

BENCHMARK(BM_DailyJoin)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_DailyRunThroughPool)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PlainConcatenation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
} // namespace kalto::bench

int main(int argc, char** argv) {
    return kalto::bench::runWithRatios(argc, argv,
                                       {{"pooled daily run / plain", "BM_DailyRunThroughPool", "BM_PlainConcatenation"},
                                        {"direct daily join / plain", "BM_DailyJoin", "BM_PlainConcatenation"}});
}
