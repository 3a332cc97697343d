/*
 * Helpers for tests that run the batch measurement engine on simulated time. `EngineHarness`
 * builds a rain-free instrument, a positioner, a seeded noise source and a `BatchEngine` over
 * them. `start` encodes definitions into batch bytes, parses them and starts the engine. `runTo`
 * moves the engine and the positioner to a time and then drains every pending delivery into a flat
 * list of records. `only<T>` filters that list down to one record kind.
 */
#pragma once
#include <string>
#include <variant>
#include <vector>
#include "batch_bytes.h"
#include "measurement/batch_engine.h"
#include "measurement/batch_parser.h"
#include "sim_test_support.h"

namespace kalto::sim::test {

// The measurement engine with its instrument, driven by simulated time alone.
struct EngineHarness {
    // `config` must stay the first member, because the instrument is built from it and members are
    // initialised in declaration order.
    explicit EngineHarness(InstrumentConfig c = quietConfig())
        : config(std::move(c)), instrument(config, kMorning), positioner(true, kMorning), noise(7),
          engine(instrument, positioner, noise) {}

    static InstrumentConfig quietConfig() {
        InstrumentConfig c;
        c.rain = RainSetting::Never;
        return c;
    }

    // Each definition gets a generated file name, DEF0.MDF, DEF1.MDF and so on, so that info
    // records can be matched to definitions.
    void start(const std::vector<DefinitionBytes>& definitions, int32_t repetitions = 1, double at = kMorning) {
        std::vector<std::string> names;
        for (size_t i = 0; i < definitions.size(); ++i) names.push_back("DEF" + std::to_string(i) + ".MDF");
        const auto bytes = batchBytes(repetitions, definitions, names);
        RequestReader in(bytes);
        Batch batch;
        // A batch that does not parse completely stops the test with the parser's own message,
        // rather than starting an empty engine.
        if (parseBatch(in, batch) != ParseStatus::Complete) throw std::runtime_error(in.problem());
        positioner.advanceTo(at);
        engine.start(std::move(batch), at);
    }

    // Runs freely to t and fetches every record in the order the host would get them.
    std::vector<MeasurementRecord> runTo(double t) {
        // The engine is moved before the positioner, and the positioner is moved afterwards so the
        // two end at the same time `t`.
        engine.advanceTo(t, false);
        positioner.advanceTo(t);
        return drain();
    }

    std::vector<MeasurementRecord> drain() {
        std::vector<MeasurementRecord> out;
        // One delivery can carry several records. They are appended in a fixed order: info,
        // brightness, tracking, housekeeping, sky tip.
        while (engine.pendingRecords() > 0) {
            Delivery d = engine.takeDelivery();
            if (d.info) out.emplace_back(std::move(*d.info));
            if (d.brt) out.emplace_back(std::move(*d.brt));
            if (d.trk) out.emplace_back(std::move(*d.trk));
            if (d.hkd) out.emplace_back(std::move(*d.hkd));
            if (d.skyTip) out.emplace_back(std::move(*d.skyTip));
        }
        return out;
    }

    InstrumentConfig config;
    InstrumentModel instrument;
    Positioner positioner;
    NoiseSource noise;
    BatchEngine engine;
};

// Copies out every record that holds alternative `T`, in the original order, and skips all the
// others.
template <typename T> std::vector<T> only(const std::vector<MeasurementRecord>& records) {
    std::vector<T> out;
    for (const auto& r : records)
        if (auto* x = std::get_if<T>(&r)) out.push_back(*x);
    return out;
}

} // namespace kalto::sim::test
