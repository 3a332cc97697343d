/*
 * Maps the file and decodes its header again. It keeps the file only if the kind, record count,
 * frequency count and geometry match what the open step found. It then builds a RecordSpan over
 * the mapping, a block summary for non-TRK files and a time index that reuses the summary's block
 * maxima.
 */
#include "viewers/viewed_file.h"

namespace kalto {

bool ViewedFile::open(const std::string& path, DataFileKind kind, int32_t count, uint32_t frequencyCount) {
    close();
    if (!mapping_.open(path)) return false;
    const HeaderDecodeResult h = decodeDataFileHeader(mapping_.bytes(), mapping_.length());
    const DataFileGeometry g = h.ok() ? geometryOf(h.header, mapping_.length()) : DataFileGeometry{};
    if (!h.ok() || h.header.layout->kind != kind || h.header.count != count ||
        h.header.frequencyCount != frequencyCount || !g.consistent) {
        // Closing on mismatch leaves isOpen() false and frees the mapping.
        close();
        return false;
    }
    const auto records = RecordSpan::over(mapping_.bytes(), g.headerLength, g.recordLength, uint64_t(count));
    if (!records) {
        close();
        return false;
    }
    layout_ = h.header.layout;
    frequencyCount_ = frequencyCount;
    records_ = *records;
    if (kind != DataFileKind::TRK) {
        // Each record holds a 4-byte time field and then float32 values. A 48-byte record holds 11
        // values.
        const uint32_t values = uint32_t((g.recordLength - 4) / 4);
        summary_ = BlockSummary(records_, values,
                                BlockSummary::blockSizeFor(records_.count(), values, kSummaryBudgetBytes));
    }
    // For TRK files summary_ stays empty after close(), so the index walks every record itself.
    index_ = TimeIndex(records_, summary_);
    return true;
}

void ViewedFile::close() {
    mapping_.close();
    layout_ = nullptr;
    frequencyCount_ = 0;
    records_ = RecordSpan();
    index_ = TimeIndex();
    summary_ = BlockSummary();
}

uint64_t ViewedFile::fieldOffset(RecordFieldId id, uint32_t element) const {
    const RecordField* f = layout_ ? findField(*layout_, id) : nullptr;
    // A field the layout does not have lies beyond every record, so nothing is drawn.
    if (!f) return UINT64_MAX / 2;
    // The field's start depends on the frequency count, and each element is one 4-byte float after
    // it.
    return f->offset.at(frequencyCount_) + 4ull * element;
}

} // namespace kalto
