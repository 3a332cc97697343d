// The MDF reader, on its bytes and through the file layer as the editor loads a file. A
// definition it accepts must come back unchanged from its own encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "measdef/mdf_codec.h"
#include "measdef/mdf_file.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kalto::MdfDecodeResult decoded = kalto::decodeMdf({data, size});
    if (decoded.ok()) {
        kalto::dumpMdf(decoded.definition);
        const kalto::MdfDecodeResult again = kalto::decodeMdf(kalto::encodeMdf(decoded.definition));
        if (!again.ok() || kalto::dumpMdf(again.definition) != kalto::dumpMdf(decoded.definition)) std::abort();
    }
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const std::string path = scratch.write("DEF.MDF", data, size);
    kalto::readMdfFile(scratch.files(), path);
    kalto::checkMdfVersion(scratch.files(), path);
    scratch.clear();
    return 0;
}
