// The netCDF product of a damaged file: whatever the bytes, the writer refuses the file
// or writes the records it can read. Input: polarisation flag, then the file.
#include <cstddef>
#include <cstdint>
#include "datafiles/netcdf/netcdf_product.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("PRODUCT.BRT", data + 1, size - 1);
    kalto::NetCdfSource source;
    source.circularPolarisation = (data[0] & 1) != 0;
    kalto::writeNetCdfProduct(scratch.files(), path, path + ".NC", source);
    scratch.clear();
    return 0;
}
