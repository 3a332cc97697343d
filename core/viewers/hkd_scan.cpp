/*
 * Builds the housekeeping chart ranges from the block summary instead of a second pass over the
 * records. Each temperature, stability and pressure value is paired with the range it widens and
 * its column in the summary. If any value has no column, or the summary is empty, every record is
 * scanned one by one. Otherwise the summary levels are walked from coarsest to finest, in file
 * order. A block gives its lowest and highest values or hands over to its finer blocks, and the
 * records after the last whole block are scanned one by one.
 */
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
            // Four bytes per element. A negative column means the summary does not hold this byte
            // offset, so no block can stand in for its records.
            const int64_t v = summary.valueAt(place.offset + 4 * i);
            if (v < 0) summarised = false;
            else targets.push_back({&range, uint32_t(v)});
        }
    };
    for (const FieldPlace& place : fields.temperatures) add(scan.temperature, place);
    add(scan.stability, fields.stabilities);
    add(scan.pressure, fields.pressure);

    if (!summarised) {
        for (uint64_t i = 0; i < records.count(); ++i) scan.takeRecord(records.record(i), fields);
        return scan;
    }
    std::vector<const BlockSummary*> levels; // coarsest first
    // Inserting at the front reverses the coarser() chain. With the finest level F and two coarser
    // ones C1 and C2, levels becomes [C2, C1, F].
    for (const BlockSummary* l = &summary; l; l = l->coarser()) levels.insert(levels.begin(), l);
    // A block whose scanned values are all finite gives their extremes; any other is
    // taken from its finer blocks, down to its records. Blocks are met in file order.
    auto take = [&](auto& self, size_t level, uint64_t b) -> void {
        const BlockSummary& l = *levels[level];
        bool finite = true;
        // One NaN lowest among all targets is enough to split the whole block, so every range
        // still sees the same values a record-by-record scan would.
        for (const Target& t : targets) finite &= !std::isnan(l.lowest(b, t.value));
        if (finite) {
            for (const Target& t : targets) {
                t.range->take(l.lowest(b, t.value));
                t.range->take(l.highest(b, t.value));
            }
        } else if (level + 1 < levels.size()) {
            // The children of block b on the next level are b*kFanOut to b*kFanOut+kFanOut-1.
            for (uint64_t k = 0; k < BlockSummary::kFanOut; ++k) self(self, level + 1, b * BlockSummary::kFanOut + k);
        } else {
            // At the finest level there is nothing finer, so the block's own records are scanned.
            for (uint64_t i = b * l.blockRecords(); i < (b + 1) * l.blockRecords(); ++i)
                scan.takeRecord(records.record(i), fields);
        }
    };
    // Each level covers the records its coarser one leaves over at the end.
    uint64_t covered = 0;
    for (size_t level = 0; level < levels.size(); ++level) {
        const uint64_t size = levels[level]->blockRecords();
        // Starting at covered/size skips blocks a coarser level already gave. For example, two
        // coarse blocks of 4096 records cover 8192, so a level of 256-record blocks starts at
        // block 32.
        for (uint64_t b = covered / size; b < levels[level]->blocks(); ++b) take(take, level, b);
        covered = std::max(covered, levels[level]->blocks() * size);
    }
    // Records past the last whole block of every level are not in the summary.
    for (uint64_t i = covered; i < records.count(); ++i) scan.takeRecord(records.record(i), fields);
    return scan;
}

} // namespace kalto
