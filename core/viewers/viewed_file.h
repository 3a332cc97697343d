#pragma once
// A stored data file as the viewers hold it while it is shown: mapped read-only, its
// header checked once more against what the open step found, and indexed by time.
// Nothing of the records is copied; a redraw reads them from the mapping.
#include <cstdint>
#include <string>
#include "datafiles/file_layouts.h"
#include "viewers/block_summary.h"
#include "viewers/mapped_file.h"
#include "viewers/record_span.h"
#include "viewers/time_index.h"

namespace kalto {

class ViewedFile {
public:
    // False when the file cannot be mapped, is not of `kind`, or no longer has the N and
    // n the open step read, or its length is not header + N records.
    bool open(const std::string& path, DataFileKind kind, int32_t count, uint32_t frequencyCount);
    void close();

    bool isOpen() const { return mapping_.isOpen(); }
    const std::string& path() const { return mapping_.path(); }
    const DataFileLayout& layout() const { return *layout_; }
    uint32_t frequencyCount() const { return frequencyCount_; }
    const RecordSpan& records() const { return records_; }
    const TimeIndex& index() const { return index_; }
    // Value extremes per block of records; empty for files with sub-samples (TRK).
    const BlockSummary& summary() const { return summary_; }
    // Byte offset of element `element` of a field in every record.
    uint64_t fieldOffset(RecordFieldId id, uint32_t element = 0) const;
    // False once the file on disk is shorter than the mapping: it must not be read. A
    // file that grew is still read as far as it was opened.
    bool coveredOnDisk() const { return mapping_.coveredOnDisk(); }

private:
    MappedFile mapping_;
    const DataFileLayout* layout_ = nullptr;
    uint32_t frequencyCount_ = 0;
    RecordSpan records_;
    TimeIndex index_;
    BlockSummary summary_;
};

// The most a block summary may take beside the mapping.
inline constexpr size_t kSummaryBudgetBytes = 16u << 20;

} // namespace kalto
