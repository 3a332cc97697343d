// The stored-file viewers on a month of one-second data: a BRT file with 7 frequencies
// (2,592,000 records, 176 MB) and the matching HKD file, generated into a temporary
// directory and removed afterwards. Measured: open and first full view, a full-view
// redraw (the same view again, as after an expose), a full-view redraw after a resize
// (a new time mapping, so the view is cut into column runs anew) with and without the
// painting, a redraw of a one-hour zoom, the heap the viewer holds beside the file
// mapping (index, block summary, column runs and chart pictures), and for comparison one
// sequential read of each file; the ratios of open and first full view to the sequential read follow the
// table. Times are process CPU (open and drawing use every core) and real time. Not
// part of the test run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fileio/files.h"
#include "bench_ratios.h"
#include "gui/viewers/viewer_chart_images.h"

namespace {

using namespace kalto;

constexpr uint32_t kFrequencies = 7;
constexpr uint32_t kRecords = 30u * 86400u;
constexpr int32_t kStart = 820454400; // 2027-01-01
const ChartGeometry kChart{1400, 450, 50, 30};
const ChartGeometry kHkChart{1400, 250, 50, 30};
const ChartGeometry kRain{1400, 14, 50, 0};

std::string gDirectory;
std::string gBrt;
std::string gHkd;

template <class T>
void put(std::vector<char>& out, T v) {
    const char* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

void writeBrt(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    std::vector<char> chunk;
    put<int32_t>(chunk, 0x31F0A672);
    put<int32_t>(chunk, int32_t(kRecords));
    put<int32_t>(chunk, int32_t(kFrequencies));
    for (uint32_t k = 0; k < kFrequencies; ++k) put<float>(chunk, 22.24f + 2.0f * float(k));
    put<float>(chunk, 5.0f);
    put<float>(chunk, 320.0f);
    for (uint32_t i = 0; i < kRecords; ++i) {
        put<int32_t>(chunk, kStart + int32_t(i));
        for (uint32_t c = 0; c < 2 * kFrequencies; ++c)
            put<float>(chunk, 40.0f + 18.0f * float(c) + 15.0f * std::sin(float(i) * 7.3e-5f + float(c)) +
                                  float((i * 2654435761u + c) % 1000) * 0.002f);
        put<float>(chunk, 30.0f + 60.0f * float((i / 600) % 2));
        put<float>(chunk, float((i / 10) % 360));
        if (chunk.size() > (4u << 20)) {
            f.write(chunk.data(), std::streamsize(chunk.size()));
            chunk.clear();
        }
    }
    f.write(chunk.data(), std::streamsize(chunk.size()));
}

void writeHkd(const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    std::vector<char> chunk;
    put<int32_t>(chunk, 0x052A2A5F);
    put<int32_t>(chunk, int32_t(kRecords));
    put<int32_t>(chunk, int32_t(kFrequencies));
    for (uint32_t k = 0; k < kFrequencies; ++k) put<float>(chunk, 22.24f + 2.0f * float(k));
    for (uint32_t i = 0; i < kRecords; ++i) {
        put<int32_t>(chunk, kStart + int32_t(i));
        put<float>(chunk, 275.0f + 10.0f * std::sin(float(i) * 7.3e-5f));
        for (uint32_t k = 0; k < kFrequencies; ++k) put<float>(chunk, 303.0f + 0.2f * float(k) + 0.05f * std::sin(float(i) * 0.01f));
        for (uint32_t k = 0; k < kFrequencies; ++k) put<float>(chunk, 0.005f * float((i + k) % 7));
        put<float>(chunk, 1000.0f + 10.0f * std::sin(float(i) * 2.0e-5f));
        put<float>(chunk, (i / 3000) % 5 == 0 ? 1.0f : 0.0f);
        put<float>(chunk, 0.0f);
        if (chunk.size() > (4u << 20)) {
            f.write(chunk.data(), std::streamsize(chunk.size()));
            chunk.clear();
        }
    }
    f.write(chunk.data(), std::streamsize(chunk.size()));
}

// Heap in use: what the viewer holds beside the file mapping (the mapping itself is
// page cache shared with every other reader of the file).
double heapMegabytes() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void sequentialRead(benchmark::State& state, const std::string& path) {
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        uint64_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += uint64_t(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
}

void BM_SequentialReadBrt(benchmark::State& state) { sequentialRead(state, gBrt); }
void BM_SequentialReadHkd(benchmark::State& state) { sequentialRead(state, gHkd); }

// The pictures a window keeps after a redraw.
std::vector<ChartImage> drawBt(BtViewer& v) {
    std::vector<ChartImage> images{renderBtTemperatures(v, kChart), renderBtAngles(v, kChart)};
    benchmark::DoNotOptimize(images.data());
    return images;
}

std::vector<ChartImage> drawHk(HkViewer& v) {
    std::vector<ChartImage> images;
    for (HkChart c : {HkChart::Pressure, HkChart::Temperature, HkChart::Stability})
        images.push_back(renderHkChart(v, c, kHkChart));
    images.push_back(renderHkRain(v, kRain));
    benchmark::DoNotOptimize(images.data());
    return images;
}

// The reduction alone, without painting: the primitives are only counted.
class CountingCurveSink final : public CurveSink {
public:
    void beginCurve(int) override {}
    void span(int, int, int) override { ++primitives; }
    void segment(double, double, double, double) override { ++primitives; }
    uint64_t primitives = 0;
};

class CountingStripSink final : public StripSink {
public:
    void fill(int, int, bool) override { ++runs; }
    uint64_t runs = 0;
};

// From the full month to about one hour in the middle, in two rubber bands.
template <class Zoom>
void zoomToAnHour(const ChartGeometry& g, double span, Zoom&& zoom) {
    const int first = 100;
    const int left = g.leftMargin + g.plotWidth() / 2;
    zoom(PixelPoint{left, 0}, PixelPoint{left + first, g.plotHeight() - 1});
    const double daySpan = span * first / g.plotWidth();
    const int hour = int(std::lround(g.plotWidth() * 3600.0 / daySpan));
    zoom(PixelPoint{left, 0}, PixelPoint{left + hour, g.plotHeight() - 1});
}

void BM_BrtOpenAndFirstFullView(benchmark::State& state) {
    double memory = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        BtViewer v(files());
        if (v.load(gBrt) != DisplayOutcome::Shown) state.SkipWithError("load failed");
        const auto images = drawBt(v);
        memory = heapMegabytes() - before;
    }
    state.counters["beside_mapping_MB"] = memory;
}

void BM_BrtFullViewRedraw(benchmark::State& state) {
    BtViewer v(files());
    v.load(gBrt);
    for (auto _ : state) drawBt(v);
    state.counters["records"] = double(v.viewRecords().size());
}

// A redraw after the window was resized: the charts take one of four widths in turn,
// more than the viewer keeps cuts of, so the view is cut into column runs anew each time.
ChartGeometry resized(const ChartGeometry& g, int iteration) {
    return {g.width - iteration % 4, g.height, g.leftMargin, g.bottomMargin};
}

void BM_BrtResizedFullViewRedraw(benchmark::State& state) {
    BtViewer v(files());
    v.load(gBrt);
    int n = 0;
    for (auto _ : state) {
        const ChartGeometry g = resized(kChart, n++);
        std::vector<ChartImage> images{renderBtTemperatures(v, g), renderBtAngles(v, g)};
        benchmark::DoNotOptimize(images.data());
    }
}

// The same without painting: the cut into column runs and the primitives, only counted.
void BM_BrtResizedFullViewReduce(benchmark::State& state) {
    BtViewer v(files());
    v.load(gBrt);
    CountingCurveSink sink;
    int n = 0;
    for (auto _ : state) {
        const ChartGeometry g = resized(kChart, n++);
        v.drawTemperatures(g, sink);
        v.drawAngles(g, sink);
    }
    state.counters["primitives"] = double(sink.primitives) / double(state.iterations());
}

void BM_BrtOneHourZoomRedraw(benchmark::State& state) {
    BtViewer v(files());
    v.load(gBrt);
    zoomToAnHour(kChart, v.view().end - v.view().start, [&](PixelPoint a, PixelPoint b) { v.zoom(kChart, a, b); });
    for (auto _ : state) drawBt(v);
    state.counters["seconds_in_view"] = v.view().end - v.view().start;
    state.counters["records"] = double(v.viewRecords().size());
}

void BM_HkdOpenAndFirstFullView(benchmark::State& state) {
    double memory = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        HkViewer v(files());
        if (v.load(gHkd) != DisplayOutcome::Shown) state.SkipWithError("load failed");
        const auto images = drawHk(v);
        memory = heapMegabytes() - before;
    }
    state.counters["beside_mapping_MB"] = memory;
}

void BM_HkdFullViewRedraw(benchmark::State& state) {
    HkViewer v(files());
    v.load(gHkd);
    for (auto _ : state) drawHk(v);
}

void BM_HkdResizedFullViewRedraw(benchmark::State& state) {
    HkViewer v(files());
    v.load(gHkd);
    int n = 0;
    for (auto _ : state) {
        const ChartGeometry g = resized(kHkChart, n), rain = resized(kRain, n);
        ++n;
        std::vector<ChartImage> images;
        for (HkChart c : {HkChart::Pressure, HkChart::Temperature, HkChart::Stability})
            images.push_back(renderHkChart(v, c, g));
        images.push_back(renderHkRain(v, rain));
        benchmark::DoNotOptimize(images.data());
    }
}

void BM_HkdResizedFullViewReduce(benchmark::State& state) {
    HkViewer v(files());
    v.load(gHkd);
    CountingCurveSink sink;
    CountingStripSink strip;
    int n = 0;
    for (auto _ : state) {
        const ChartGeometry g = resized(kHkChart, n), rain = resized(kRain, n);
        ++n;
        for (HkChart c : {HkChart::Pressure, HkChart::Temperature, HkChart::Stability}) v.drawChart(c, g, sink);
        v.drawRain(rain, strip);
    }
    state.counters["primitives"] = double(sink.primitives) / double(state.iterations());
}

void BM_HkdOneHourZoomRedraw(benchmark::State& state) {
    HkViewer v(files());
    v.load(gHkd);
    zoomToAnHour(kHkChart, v.view().time.end - v.view().time.start,
                 [&](PixelPoint a, PixelPoint b) { v.zoom(HkChart::Temperature, kHkChart, a, b); });
    for (auto _ : state) drawHk(v);
    state.counters["seconds_in_view"] = v.view().time.end - v.view().time.start;
}

#define KALTO_VIEWER_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()
KALTO_VIEWER_BENCH(BM_SequentialReadBrt)->Iterations(5);
KALTO_VIEWER_BENCH(BM_BrtOpenAndFirstFullView)->Iterations(5);
KALTO_VIEWER_BENCH(BM_BrtFullViewRedraw)->Iterations(10);
KALTO_VIEWER_BENCH(BM_BrtResizedFullViewRedraw)->Iterations(10);
KALTO_VIEWER_BENCH(BM_BrtResizedFullViewReduce)->Iterations(10);
KALTO_VIEWER_BENCH(BM_BrtOneHourZoomRedraw);
KALTO_VIEWER_BENCH(BM_SequentialReadHkd)->Iterations(5);
KALTO_VIEWER_BENCH(BM_HkdOpenAndFirstFullView)->Iterations(5);
KALTO_VIEWER_BENCH(BM_HkdFullViewRedraw)->Iterations(10);
KALTO_VIEWER_BENCH(BM_HkdResizedFullViewRedraw)->Iterations(10);
KALTO_VIEWER_BENCH(BM_HkdResizedFullViewReduce)->Iterations(10);
KALTO_VIEWER_BENCH(BM_HkdOneHourZoomRedraw);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    char pattern[] = "/tmp/kalto-viewers-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return 1;
    gDirectory = pattern;
    gBrt = gDirectory + "/MONTH.BRT";
    gHkd = gDirectory + "/MONTH.HKD";
    files().setLogDirectory(gDirectory + "/");
    writeBrt(gBrt);
    writeHkd(gHkd);
    kalto::bench::runWithRatios(argc, argv,
                                {{"BRT open + first full view / read", "BM_BrtOpenAndFirstFullView", "BM_SequentialReadBrt"},
                                 {"HKD open + first full view / read", "BM_HkdOpenAndFirstFullView", "BM_SequentialReadHkd"}});
    std::error_code ec;
    std::filesystem::remove_all(gDirectory, ec);
    return 0;
}
