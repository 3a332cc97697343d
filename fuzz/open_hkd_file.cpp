// Open_HKD_File, the housekeeping viewer's open step, on any bytes: besides the header it
// scans every record for the ranges of the charts.
#include <cstddef>
#include <cstdint>
#include "datafiles/data_file_info.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("VIEW.HKD", data, size);
    kalto::HkdFileInfo info;
    kalto::Test_For_HKD_File(scratch.files(), path);
    kalto::Open_HKD_File(scratch.files(), path, info);
    scratch.clear();
    return 0;
}
