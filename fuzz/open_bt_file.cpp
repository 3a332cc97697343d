// Open_BT_File, the brightness temperature viewer's open step, on any bytes: it must
// tell a foreign or inconsistent file from a BRT or TRK file without reading past it.
#include <cstddef>
#include <cstdint>
#include "datafiles/data_file_info.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("VIEW.BRT", data, size);
    kalto::BtFileInfo info;
    kalto::Test_For_BT_File(scratch.files(), path);
    kalto::Open_BT_File(scratch.files(), path, info);
    scratch.clear();
    return 0;
}
