// Drawing cost of the brightness temperature chart: a whole redraw of 8 receivers with
// 100,000 samples in the window on a 1600-pixel chart, and one incremental sample.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "datafiles/live/live_charts.h"
#include "gui/datafiles/live/tbrtchart.h"
#include "gui/datafiles/live/tbrtmonitor.h"
#include "gui/datafiles/live/tpoldiff.h"

namespace {

using namespace kalto;

constexpr int kReceivers = 8;
constexpr int kFilled = 100000;
constexpr QSize kChartSize(1600, 500);

std::vector<float> sample(int i) {
    std::vector<float> v(2 * kReceivers + 2);
    for (int c = 0; c < 2 * kReceivers; ++c)
        v[c] = 40.0f + 15.0f * c + 8.0f * std::sin(i * 0.001f + c) + 0.5f * std::sin(i * 0.37f * (c + 1));
    v[2 * kReceivers] = 30.0f + 20.0f * std::sin(i * 0.0005f);
    v[2 * kReceivers + 1] = 180.0f + 170.0f * std::sin(i * 0.0002f);
    return v;
}

// Two samples a second: the full ring lies inside a 100000 s window, and as many
// samples again can follow, one a second, before the window has to scroll.
void fill(LiveCharts& charts) {
    charts.setWindowSpan(100000);
    for (int i = 0; i < kFilled; ++i) charts.addBrtSample(i == 0, i / 2, sample(i));
}

void BM_BrtChartWholeRedraw(benchmark::State& state) {
    LiveCharts charts;
    fill(charts);
    TBrtChart chart(charts);
    chart.resize(kChartSize);
    for (auto _ : state) {
        QImage image = chart.render(kChartSize);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["samples"] = static_cast<double>(charts.brt().ring().size());
}
BENCHMARK(BM_BrtChartWholeRedraw)->Unit(benchmark::kMillisecond);

void BM_BrtChartWholeRedrawHiDpi(benchmark::State& state) {
    LiveCharts charts;
    fill(charts);
    TBrtChart chart(charts);
    chart.resize(kChartSize);
    for (auto _ : state) {
        QImage image = chart.render(kChartSize, 2.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_BrtChartWholeRedrawHiDpi)->Unit(benchmark::kMillisecond);

// One sample handed over by the monitor: rings, scaling, the chart's new segments and
// the newest values beside it (and, in the second case, the polarisation difference).
void incremental(benchmark::State& state, bool withPolDiff) {
    LiveCharts charts;
    fill(charts);
    TBrtMonitor monitor(charts);
    monitor.chart()->resize(kChartSize);
    monitor.chart()->redrawWhole();
    std::unique_ptr<TPolDiff> pd;
    if (withPolDiff) {
        pd = std::make_unique<TPolDiff>(charts);
        pd->chart()->resize(800, 300);
        pd->chart()->redrawWhole();
    }
    int i = kFilled;
    int t = kFilled / 2;
    for (auto _ : state) {
        charts.addBrtSample(false, t++, sample(i++));
        if (t >= 100000) state.SkipWithError("the window would scroll");
    }
}

void BM_BrtIncrementalSample(benchmark::State& state) { incremental(state, false); }
BENCHMARK(BM_BrtIncrementalSample)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BrtIncrementalSampleWithPolDiff(benchmark::State& state) { incremental(state, true); }
BENCHMARK(BM_BrtIncrementalSampleWithPolDiff)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
