// A calibration history file (".HIS") as the history window loads it: the list of its
// entries, then single records as a click on an entry reads them, shown as result rows.
#include <cstddef>
#include <cstdint>
#include "calibration/cal_history.h"
#include "calibration/cal_history_file.h"
#include "calibration/cal_record_texts.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("1_400.HIS", data, size);
    const kalto::CalHistoryList list = kalto::loadCalHistoryList(scratch.files(), path);
    kalto::CalHistoryState state;
    state.takeFile(path, list);
    (void)state.entryTexts();
    for (int i = 0; i < 3 && i < static_cast<int>(list.entries.size()); ++i)
        if (const auto record = kalto::loadCalHistoryRecord(scratch.files(), path, i))
            (void)kalto::calResultRows(*record, state.frequency(), i % 2 == 1);
    scratch.clear();
    return 0;
}
