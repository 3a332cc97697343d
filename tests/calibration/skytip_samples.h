#pragma once
// Sky-tip results and byte helpers shared by the calibration tests.
#include <cstdint>
#include <cstring>
#include <vector>

#include "calibration/skytip_record.h"

namespace kalto::testing {

// A result of n receivers and k airmass points whose values tell where they belong:
// gain 0.01 * (c + 1), Tsys 300 + c, Tnoise 1000 + c, ...
inline SkyTipRecord sampleResult(int32_t time, int receivers, int k, int32_t status = kSkyTipSuccess) {
    SkyTipRecord r;
    r.time = time;
    r.channels = 2 * receivers;
    r.airmassPoints = k;
    for (int c = 0; c < r.channels; ++c) {
        r.gain[c] = 0.01f * (c + 1);
        r.systemTemperature[c] = 300.0f + c;
        r.linearCorrelation[c] = 0.99f;
        r.chi2[c] = 0.5f + c;
        r.noiseTemperature[c] = 1000.0f + c;
        r.status[c] = status;
        for (int i = 0; i <= k; ++i) r.voltages[c][i] = 0.1f * (i + 1);
        for (int i = 0; i < k; ++i) r.fits[c].opacities[i] = 0.02f * (i + 1);
        r.fits[c].intercept = 0.001f;
        r.fits[c].slope = 0.02f;
    }
    for (int i = 0; i < k; ++i) r.airmass[i] = 1.0f + i;
    return r;
}

inline void le32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void lef(std::vector<uint8_t>& out, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    le32(out, v);
}

} // namespace kalto::testing
