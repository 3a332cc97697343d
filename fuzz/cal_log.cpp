// CAL.LOG as the calibration inspection window loads it from the LOG directory: header,
// then records walked until the bytes end or a record is impossible.
#include <cstddef>
#include <cstdint>
#include "calibration/cal_log_reader.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    scratch.write("CAL.LOG", data, size);
    kalto::loadCalLog(scratch.files(), scratch.dir());
    scratch.clear();
    return 0;
}
