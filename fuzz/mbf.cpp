// The MBF reader under both string limits (editor and sending window). A batch it
// accepts must come back unchanged from its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "measdef/mbf_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const size_t limit : {kalto::kEditorMbfStringLimit, kalto::kSendMbfStringLimit}) {
        const kalto::MbfDecodeResult decoded = kalto::decodeMbf({data, size}, limit);
        if (decoded.status != kalto::MbfDecodeResult::Status::Ok || !decoded.contents.repetitionFactor) continue;
        const auto bytes = kalto::encodeMbf(decoded.contents.entries, *decoded.contents.repetitionFactor);
        const kalto::MbfDecodeResult again = kalto::decodeMbf(bytes, limit);
        if (again.status != kalto::MbfDecodeResult::Status::Ok || again.contents.entries != decoded.contents.entries)
            std::abort();
    }
    return 0;
}
