#include "viewers/hkd_scan.h"

#include <cmath>
#include <vector>

namespace kalto {

HkdScan hkdScanOf(const RecordSpan& records, const BlockSummary& summary, const HkdScanFields& fields) {
    HkdScan scan;
    struct Target {
        HkdScanRange* range;
        uint32_t value;
    };
    std::vector<Target> targets;
    bool summarised = !summary.empty();
    auto add = [&](HkdScanRange& range, const FieldPlace& place) {
        for (uint64_t i = 0; i < place.count; ++i) {
            const int64_t v = summary.valueAt(place.offset + 4 * i);
            if (v < 0) summarised = false;
            else targets.push_back({&range, uint32_t(v)});
        }
    };
    for (const FieldPlace& place : fields.temperatures) add(scan.temperature, place);
    add(scan.stability, fields.stabilities);
    add(scan.pressure, fields.pressure);

    const uint64_t blocks = summarised ? summary.blocks() : 0;
    const uint64_t size = summary.blockRecords();
    for (uint64_t b = 0; b < blocks; ++b) {
        bool finite = true;
        for (const Target& t : targets) finite &= !std::isnan(summary.lowest(b, t.value));
        if (finite) {
            for (const Target& t : targets) {
                t.range->take(summary.lowest(b, t.value));
                t.range->take(summary.highest(b, t.value));
            }
            continue;
        }
        for (uint64_t i = b * size; i < (b + 1) * size; ++i) scan.takeRecord(records.record(i), fields);
    }
    for (uint64_t i = blocks * size; i < records.count(); ++i) scan.takeRecord(records.record(i), fields);
    return scan;
}

} // namespace kalto
