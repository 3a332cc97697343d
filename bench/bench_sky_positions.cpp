#include <benchmark/benchmark.h>
#include "positioner/astronomy/sky_positions.h"

using namespace kalto;

namespace {

// The adjustment window's one-second update: all ten positions for the station and "now".
void BM_TenSkyPositions(benchmark::State& state) {
    CalendarTime t{2026, 6, 21, 10, 0, 0};
    const astro::Observer station{50.0, 7.0};
    for (auto _ : state) {
        t.second = (t.second + 1) % 60;
        benchmark::DoNotOptimize(astro::skyPositions(t, station));
    }
}
BENCHMARK(BM_TenSkyPositions)->Unit(benchmark::kMicrosecond);

// The ten positions with their panel texts, as the window and kalto-tool sky show them.
void BM_TenPanelTexts(benchmark::State& state) {
    const CalendarTime t{2026, 6, 21, 10, 0, 0};
    const astro::Observer station{50.0, 7.0};
    for (auto _ : state) {
        for (const auto& p : astro::skyPositions(t, station)) benchmark::DoNotOptimize(astro::panelText(p));
    }
}
BENCHMARK(BM_TenPanelTexts)->Unit(benchmark::kMicrosecond);

} // namespace
