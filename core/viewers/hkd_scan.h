#pragma once
// The housekeeping viewer's open step scans every record for the chart ranges
// (Open_HKD_File). The viewer summarises every block of the file anyway; the scan is
// taken from those summaries, so the file is passed over once, not twice.
#include "datafiles/data_file_info.h"
#include "viewers/block_summary.h"
#include "viewers/record_span.h"

namespace kalto {

// The scan of Open_HKD_File over `records`: a block whose scanned values are all finite
// gives their extremes, which the scan would have met record by record, taken at the
// coarsest summary level that has such blocks; a block holding another value is taken
// from its finer blocks, down to its records, and the records after the last block are
// scanned one by one.
HkdScan hkdScanOf(const RecordSpan& records, const BlockSummary& summary, const HkdScanFields& fields);

} // namespace kalto
