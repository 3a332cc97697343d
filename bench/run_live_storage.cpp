// The user-interface work of one measurement-data reply (the reply decoded and handed
// over, a BRT sample, an HKD sample and a TRK block stored in their temporary files and
// rings) with 8 receivers and full 100,000-sample rings, and the memory of a day-long
// unlimited measurement.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "common/byte_writer.h"
#include "datafiles/live/live_charts.h"
#include "datafiles/storage/live_storage.h"
#include "link/command_catalogue.h"
#include "link/command_codes.h"
#include "link/lan_frame.h"
#include "measdef/control/measurement_recorder.h"

namespace kalto {
namespace {

constexpr int kReceivers = 8;

// Files on the disk (/tmp), or in memory (/dev/shm) where the flush before each count
// costs nothing and only the program's own work is left.
std::string scratch(const char* base) {
    std::string pattern = std::string(base) + "/kalto-run-bench-XXXXXX";
    const std::string root = std::string(mkdtemp(pattern.data())) + "/";
    std::system(("mkdir -p '" + root + "TEMP' '" + root + "DATA' '" + root + "LOG'").c_str());
    return root;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// A SEND_MEAS_DATA reply as the radiometer sends it: status, no notice, a BRT sample, a
// TRK block, an HKD sample, no sky-tip result.
std::vector<uint8_t> measurementDataReply(int32_t t) {
    const int n = kReceivers;
    ByteWriter w;
    w.u8(SEND_MEAS_DATA).i32(t).u8(1).i32(t).i32(t).f32(8.3f).f32(47.0f).f32(290.0f).f32(1013.0f).u8(0).u8(1);
    w.f32(180.0f).f32(45.0f);
    for (int i = 0; i < n; ++i) w.f32(303.0f);
    for (int i = 0; i < n; ++i) w.f32(0.01f);
    for (int i = 0; i < n; ++i) w.u8(1);
    w.i32(20000).i32(0).i32(0).u8(0);
    w.u8(1).i32(t);
    for (int c = 0; c < 2 * n + 2; ++c) w.f32(250.0f + float(c));
    w.u8(1).i32(t);
    for (int v = 0; v < 200 * n; ++v) w.u16(uint16_t(5860 + v % 7));
    w.f32(45.0f).f32(180.0f);
    w.u8(1).i32(t);
    for (int c = 0; c < 2 * n + 4; ++c) w.f32(300.0f);
    w.u8(0).u8(0);
    return w.take();
}

struct Station {
    explicit Station(const char* base) : root(scratch(base)) { setUp(); }
    std::string root;
    Files files{root + "LOG/"};
    TempDataFiles temp{files, root + "TEMP/"};
    LiveCharts charts;
    LiveStorage storage{files, temp, &charts};
    MeasurementRecorder recorder{files, storage};
    std::vector<float> frequencies;
    std::vector<float> brt, hkd, trk;

    void setUp() {
        for (int i = 0; i < kReceivers; ++i) frequencies.push_back(22.0f + float(i));
        StorageSettings s;
        s.dirs.data = root + "DATA/";
        s.dirs.temp = root + "TEMP/";
        storage.setSettings(s);
        storage.setFrequencies(frequencies);
        brt.assign(2 * kReceivers + 2, 250.0f);
        hkd.assign(2 * kReceivers + 4, 300.0f);
        trk.assign(2 * kTrackSubSamples * kReceivers, 280.0f);
    }
    ~Station() { std::system(("rm -rf '" + root + "'").c_str()); }

    void reply(int32_t t) {
        brt[0] = 250.0f + float(t % 17);
        storage.Monitor_BRT(t, brt);
        storage.Monitor_HKD(t, hkd);
        storage.Monitor_TRK(t, trk, 45.0f, 180.0f);
    }
};

// Per reply: the decoding, three appends (each file opened twice) and the ring updates,
// with every ring already holding its 100,000 samples. The median of the single replies
// is reported as "median_ms".
void BM_MeasurementDataReply(benchmark::State& state, const char* base) {
    Station s(base);
    s.storage.New_File_Notice("BENCH", -1);
    int32_t t = 1000;
    s.reply(t++);
    // Fill the rings as a long file would have, without going through the files.
    for (int i = 0; i < kHistorySlots; ++i, ++t) {
        s.charts.addBrtSample(false, t, s.brt);
        s.charts.addHkdSample(false, t, s.hkd);
    }
    for (int i = 0; i < kHistorySlots / int(kTrackSubSamples); ++i) s.charts.addTrkBlock(false, t - 1000 + i, s.trk);

    const std::vector<uint8_t> bytes = measurementDataReply(t);
    const DecodeContext context{kReceivers};
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DecodedReply decoded = decodeReply(SEND_MEAS_DATA, bytes, context);
        auto& data = std::get<MeasurementDataReply>(decoded.reply);
        data.brt->time = data.trk->time = data.hkd->time = t++;
        s.recorder.handle(data);
        const auto end = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(end - start).count();
        ms.push_back(elapsed * 1000.0);
        state.SetIterationTime(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
}
BENCHMARK_CAPTURE(BM_MeasurementDataReply, disk, "/tmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);
BENCHMARK_CAPTURE(BM_MeasurementDataReply, memory, "/dev/shm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5000);

// A day of one-second BRT and HKD samples, unlimited with a new file every hour: the
// resident memory after the first hour and at the end of the day (files in memory, so
// that the day passes in minutes; their bytes are not part of the process).
void BM_DayOfOneSecondSamples(benchmark::State& state) {
    for (auto _ : state) {
        Station s("/dev/shm");
        int32_t t = 0;
        long afterHour = 0;
        for (int hour = 0; hour < 24; ++hour) {
            s.storage.New_File_Notice("DAY_" + std::to_string(hour), -1);
            for (int second = 0; second < 3600; ++second, ++t) {
                s.brt[0] = 250.0f + float(t % 17);
                s.storage.Monitor_BRT(t, s.brt);
                s.storage.Monitor_HKD(t, s.hkd);
            }
            if (hour == 0) afterHour = residentKb();
        }
        s.storage.Close_Data_Files();
        const long atEnd = residentKb();
        state.counters["rss_after_1h_kb"] = double(afterHour);
        state.counters["rss_after_24h_kb"] = double(atEnd);
        state.counters["rss_growth_kb"] = double(atEnd - afterHour);
    }
}
BENCHMARK(BM_DayOfOneSecondSamples)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
} // namespace kalto

BENCHMARK_MAIN();
