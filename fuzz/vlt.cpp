// A detector voltage file as the channel voltage page loads it into the monitor's store.
#include <cstddef>
#include <cstdint>
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/voltage_monitor.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The store is as large as the window's, allocated once like the window's.
    static kalto::VoltageMonitor monitor;
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("SAMPLES.VLT", data, size);
    kalto::VltHeader header;
    kalto::loadVlt(scratch.files(), path, monitor, header);
    scratch.clear();
    return 0;
}
