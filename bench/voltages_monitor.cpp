// The channel voltage page's cost per GET_CHAN_VOLTS reply with a store near its 100000
// samples (averaging, the new segments of the five traces on the kept picture, the
// panels), a whole redraw of 100000 samples, and the memory over a recording of 100000
// samples. Per-reply times are taken one by one; their median and 99th percentile are
// the counters "median_us" and "p99_us".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <vector>

#include "gui/positioner/voltages/tvoltage_page.h"
#include "gui/positioner/voltages/voltage_chart.h"
#include "link/ethernet_com.h"
#include "positioner/voltages/voltage_monitor.h"

namespace {

using namespace kalto;

constexpr int kReceivers = 8;
constexpr QSize kPageSize(1400, 700);

// The page asks the frame only for the link, its state and the two switch boxes.
class BenchServices final : public DiagServices {
public:
    TForm1& form() override { std::abort(); }
    EthernetCom& link() override { return com; }
    bool linkUp() const override { return true; }
    bool positionerPresent() const override { return true; }
    bool requireLink() override { return true; }
    bool requirePositioner() override { return true; }
    bool checkPassword(int) override { return true; }
    void message(const QString&) override {}
    bool decide(const QString&) override { return true; }
    QCheckBox* noiseDiodeBox() override { return noiseDiode; }
    QCheckBox* dickeSwitchBox() override { return dicke; }
    DiagPageKind currentPage() const override { return DiagPageKind::ChannelVoltages; }

    EthernetCom com;
    // The page places the boxes in its layout and so owns them.
    QCheckBox* noiseDiode = new QCheckBox;
    QCheckBox* dicke = new QCheckBox;
};

std::vector<float> reading(int i) {
    std::vector<float> v(static_cast<size_t>(monitorChannelsOf(kReceivers)));
    for (int c = 0; c < 2 * kReceivers; ++c) v[static_cast<size_t>(c)] = 1.0f + 0.1f * c + 0.05f * std::sin(i * 0.01f + c);
    for (int r = 0; r < kReceivers; ++r) v[static_cast<size_t>(2 * kReceivers + r)] = 303.15f + 0.1f * std::sin(i * 0.001f);
    v[3 * kReceivers] = 290.0f + 5.0f * std::sin(i * 0.0001f);
    v[3 * kReceivers + 1] = 1000.0f + 3.0f * std::sin(i * 0.0003f);
    return v;
}

// A page recording 8 receivers with the longest span, so the window never scrolls.
struct Recording {
    BenchServices services;
    TVoltagePage page{services};
    Recording() {
        services.com.updateState([](LinkState& s) {
            s.model.receivers = kReceivers;
            for (int r = 0; r < kReceivers; ++r) s.model.frequencies[static_cast<size_t>(r)] = 20.0f + r;
        });
        page.resize(kPageSize);
        page.show();
        page.windowShown(true);
        page.findChild<QComboBox*>("DiagDetVoltsTimeMA")->setCurrentIndex(12);
        page.ButDiagStartMAClick();
    }
    void feed(int from, int count) {
        for (int i = from; i < from + count; ++i) page.processReading(reading(i));
    }
};

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void BM_VoltageReplyNearlyFullStore(benchmark::State& state) {
    Recording rec;
    constexpr int kTimed = 2000;
    rec.feed(0, kMonitorSamples - kTimed);
    std::vector<double> micros;
    micros.reserve(kTimed);
    int i = kMonitorSamples - kTimed;
    const std::vector<float> r = reading(i);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rec.page.processReading(r);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["samples"] = rec.page.monitor().samples();
}
BENCHMARK(BM_VoltageReplyNearlyFullStore)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_VoltageWholeRedraw100000(benchmark::State& state) {
    Recording rec;
    rec.feed(0, kMonitorSamples);
    VoltageChart* chart = rec.page.chart();
    for (auto _ : state) {
        QImage image = chart->render(chart->size());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["samples"] = rec.page.monitor().samples();
    state.counters["width"] = chart->width();
}
BENCHMARK(BM_VoltageWholeRedraw100000)->Unit(benchmark::kMillisecond);

// Resident memory and heap in use from the 1000th to the 100000th sample of a recording
// (the store was allocated and zeroed with the page), and the heap the monitor alone uses
// over 100000 readings.
void BM_VoltageMemoryOver100000(benchmark::State& state) {
    for (auto _ : state) {
        Recording rec;
        rec.feed(0, 1000);
        const long rss = residentKilobytes();
        const size_t heap = mallinfo2().uordblks;
        rec.feed(1000, kMonitorSamples - 1000);
        state.counters["rss_growth_kB"] = static_cast<double>(residentKilobytes() - rss);
        state.counters["heap_growth_kB"] = (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heap)) / 1024;
        VoltageMonitor monitor;
        monitor.reset();
        const std::vector<float> r = reading(0);
        const size_t bare = mallinfo2().uordblks;
        for (int i = 0; i < kMonitorSamples; ++i) monitor.addReading(r);
        state.counters["monitor_heap_growth_B"] = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(bare);
    }
}
BENCHMARK(BM_VoltageMemoryOver100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
