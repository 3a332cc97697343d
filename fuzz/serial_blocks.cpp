// The two-line block reader: the fuzz input arrives as the radiometer's blocks, with
// breaks and line errors where the driver would mark them, read against the time limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "link/serial/serial_frame.h"
#include "link/serial/two_line_transfer.h"
#include "serial_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::ReplayPort port(data, size);
    kalto::SerialLine line{port, port, 64};
    const auto message = kalto::receiveTwoLine(line);
    if (message && message->size() > kalto::kMaxMessageBytes) std::abort();
    return 0;
}
