// KALTO.CFG as the program loads it at start-up: read through the file layer from the
// CONFIG directory and decoded field by field over the defaults.
#include <cstddef>
#include <cstdint>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    const kalto::WorkDirs dirs = kalto::WorkDirs::below(scratch.dir());
    std::filesystem::create_directories(dirs.config);
    scratch.write(std::string("CONFIG/") + kalto::kConfigFileName, data, size);
    kalto::HostConfig config;
    kalto::loadConfig(scratch.files(), dirs, config);
    scratch.clear();
    return 0;
}
