/*
 * Serialises a measurement definition in the byte order a batch transfer uses, so tests can build
 * valid and deliberately broken batches. write emits fields in a fixed sequence in which flags
 * decide which later fields appear: integration seconds only for enabled products, a start time
 * only for start mode 1, stop or new-file fields according to termination, and one of three scan
 * blocks according to scan type. batchBytes wraps the definitions with the repetition factor, the
 * definition count and the file names.
 */
#pragma once
#include <string>
#include <vector>
#include "common/byte_writer.h"

namespace kalto::sim::test {

// A transcribed definition as the host puts it into a batch transfer, field by field.
struct DefinitionBytes {
    int32_t brt = 3, hkd = 3;
    std::string base = "MEAS";
    int32_t brtSeconds = 10, hkdSeconds = 10;
    int32_t startMode = 0, startTime = 0;
    int32_t termination = 1, stopMode = 0, durationOrStop = 3600;
    int32_t newFileSeconds = 3600, convention = 9;
    int32_t backup = 0;
    int32_t scanType = 0;
    float elevation = 30, azimuth = 0;
    std::vector<float> scanColumns[6];
    std::vector<int32_t> samples, frameFirst, frameLast, frameRepeat;
    int32_t object = 0, samplingRate = 2;
    int32_t skyTipping = 0;
    std::vector<float> skyTipAngles{14.4f, 19.2f, 22.2f, 30.0f, 40.2f, 90.0f};
    int32_t skyTipPeriod = 0, periodAbsolute = 0, firstAtStart = 1;
    int32_t startOption = 0, stopOption = 0;
    int32_t runWithoutHost = 0;
    int32_t pointing = 0;

    void write(ByteWriter& w) const {
        // The base name is written with a terminating zero byte.
        w.i32(brt).i32(hkd).raw(base.data(), base.size()).u8(0);
        if (brt) w.i32(brtSeconds);
        if (hkd) w.i32(hkdSeconds);
        w.i32(startMode);
        if (startMode == 1) w.i32(startTime);
        // The fixed 1 sits between the start fields and the termination flag.
        w.i32(1).i32(termination);
        // Termination 0 writes the stop mode and the duration or stop time; any other value writes
        // the new-file period and the naming convention.
        if (termination == 0) w.i32(stopMode).i32(durationOrStop);
        else w.i32(newFileSeconds).i32(convention);
        w.i32(backup).i32(scanType);
        if (scanType == 0) {
            w.f32(elevation).f32(azimuth);
        } else if (scanType == 1) {
            // Only the sample count is written, and each column is written whole, so every column
            // must hold samples.size() values.
            w.i32(static_cast<int32_t>(samples.size()));
            for (const auto& column : scanColumns)
                for (float v : column) w.f32(v);
            for (int32_t s : samples) w.i32(s);
            // frameLast and frameRepeat must be as long as frameFirst, since only its size is
            // written.
            w.i32(static_cast<int32_t>(frameFirst.size()));
            for (int32_t v : frameFirst) w.i32(v);
            for (int32_t v : frameLast) w.i32(v);
            for (int32_t v : frameRepeat) w.i32(v);
        } else {
            // Any scan type other than 0 and 1 writes the tracking block, so type 3 still produces
            // bytes for the parser to reject.
            w.f32(10).f32(10).i32(3600).i32(1).i32(1).i32(object).f32(100).f32(50).i32(samplingRate);
        }
        w.i32(skyTipping);
        // Only flag 1 writes the sky-tip block; other nonzero flags add nothing.
        if (skyTipping == 1) {
            for (int i = 0; i < 6; ++i) w.i32(1);
            w.i32(static_cast<int32_t>(skyTipAngles.size()));
            for (float a : skyTipAngles) w.f32(a);
            w.f32(0).f32(0).i32(skyTipPeriod).i32(periodAbsolute).i32(firstAtStart).i32(1).i32(1);
            // Two groups of six floats follow, 0.3 first, then 0.9995.
            for (int i = 0; i < 6; ++i) w.f32(0.3f);
            for (int i = 0; i < 6; ++i) w.f32(0.9995f);
        }
        // Frame trigger 0, frame period 300 and rain limit 30 follow the two options.
        w.i32(startOption).i32(stopOption).i32(0).i32(300).f32(30);
        for (int i = 0; i < 5; ++i) w.i32(1);
        w.i32(runWithoutHost).i32(pointing);
        // Any nonzero pointing flag adds five pointing terms.
        if (pointing) w.i32(-2271).i32(264).i32(-1549).i32(-337).i32(1003);
    }
};

inline std::vector<uint8_t> batchBytes(int32_t repetitions, const std::vector<DefinitionBytes>& definitions,
                                       const std::vector<std::string>& names) {
    ByteWriter w;
    w.i32(repetitions).i32(static_cast<int32_t>(definitions.size()));
    // Names are null-terminated and come before every definition; no name count is written, so
    // callers pass one name per definition.
    for (const auto& n : names) w.raw(n.data(), n.size()).u8(0);
    for (const auto& d : definitions) d.write(w);
    return w.take();
}

} // namespace kalto::sim::test
