#pragma once
// Which records a view draws. The viewers' rule is a walk from the file's start: skip
// records until the first whose time is not before the view start, then draw until a
// record's time passes the view end. Stored files may be concatenations whose times are
// not sorted, so a binary search over times would disagree with the walk; this index
// keeps the largest time of every block of records and answers both questions exactly
// as the walk does, touching only the blocks that can hold the answer.
#include <cstdint>
#include <vector>
#include "viewers/record_span.h"

namespace kalto {

// Records [first, stop) of a view.
struct RecordRange {
    uint64_t first = 0;
    uint64_t stop = 0;
    bool operator==(const RecordRange&) const = default;
    uint64_t size() const { return stop > first ? stop - first : 0; }
};

class BlockSummary;

class TimeIndex {
public:
    static constexpr uint64_t kBlock = 64;

    TimeIndex() = default;
    explicit TimeIndex(const RecordSpan& records);
    // Takes the blocks' latest times from a summary of the same records, which has
    // walked them already; only a last, partial block is walked here.
    TimeIndex(const RecordSpan& records, const BlockSummary& summary);

    // The first record whose time is not before `start` (count() when none).
    uint64_t firstAtOrAfter(double start) const;
    // The first record at or after `from` whose time passes `end` (count() when none).
    uint64_t firstAfter(uint64_t from, double end) const;
    RecordRange viewRange(double start, double end) const;


private:
    void addTail(uint64_t from);

    RecordSpan records_;
    uint64_t block_ = kBlock;
    std::vector<int32_t> blockMax_;
};

// The walk itself, record by record; the index must always agree with it.
RecordRange walkViewRange(const RecordSpan& records, double start, double end);

} // namespace kalto
