// Transform_to_ASCII of a damaged file: whatever the bytes, the export writes the lines
// it can and stops where the records end. Input: polarisation flag, then the file.
#include <cstddef>
#include <cstdint>
#include "datafiles/ascii_export.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("EXPORT.BRT", data + 1, size - 1);
    kalto::Transform_to_ASCII(scratch.files(), 1, path, scratch.dir(), (data[0] & 1) != 0);
    scratch.clear();
    return 0;
}
