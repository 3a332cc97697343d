// A sensor calibration file as the sensor calibration page loads it, then stored back
// into itself as the page stores it.
#include <cstddef>
#include <cstdint>
#include "positioner/sensors/scl_file.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("SENSOR.SCL", data, size);
    const kalto::SclLoad load = kalto::loadScl(scratch.files(), path);
    if (load.result == kalto::SclRead::Loaded) kalto::storeScl(scratch.files(), path, load.contents);
    scratch.clear();
    return 0;
}
