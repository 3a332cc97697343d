#pragma once
// Benchmarks that set a road beside its floor in one run: the console table as usual,
// then one line per pair with the ratio of their mean real times and of their CPU
// times. On a machine shared with other work the CPU ratio is the steadier one; measure
// process CPU time (MeasureProcessCPUTime) where a road uses several threads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kalto::bench {

struct RatioPair {
    std::string label;
    std::string road;  // benchmark name up to its first "/" options, e.g. "BM_Export/brt_mode1"
    std::string floor; // the same for the floor
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
            times_[r.benchmark_name()] = {r.GetAdjustedRealTime() / unit, r.GetAdjustedCPUTime() / unit};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-44s %12s %12s\n", "road / floor", "real ratio", "CPU ratio");
        for (const RatioPair& p : pairs_) {
            const Times* road = find(p.road);
            const Times* floor = find(p.floor);
            if (!road || !floor || floor->real <= 0 || floor->cpu <= 0) continue;
            std::printf("%-44s %11.2fx %11.2fx\n", p.label.c_str(), road->real / floor->real, road->cpu / floor->cpu);
        }
    }

private:
    struct Times {
        double real = 0; // seconds
        double cpu = 0;
    };
    const Times* find(const std::string& name) const {
        for (const auto& [full, t] : times_)
            if (full == name || full.rfind(name + "/", 0) == 0) return &t;
        return nullptr;
    }

    std::vector<RatioPair> pairs_;
    std::map<std::string, Times> times_;
};

// main() of a benchmark that reports the ratios of `pairs`.
inline int runWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace kalto::bench
