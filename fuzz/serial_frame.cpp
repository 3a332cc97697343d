// The six-line frame reader: the fuzz input arrives as the radiometer's frames, accepted
// or rejected (and received again) by their length and check bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "link/serial/serial_frame.h"
#include "link/serial/six_line_transfer.h"
#include "serial_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::ReplayPort port(data, size);
    kalto::SerialLine line{port, port, 64};
    const auto message = kalto::receiveSixLine(line);
    if (message && message->size() > kalto::kMaxMessageBytes) std::abort();
    return 0;
}
