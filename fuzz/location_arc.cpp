// LOCATION.ARC as the adjustment window reads it from the CONFIG directory: the count, the
// entries it lists and one selected entry; deleting the first rewrites the rest through
// TEMP.ARC.
#include <cstddef>
#include <cstdint>
#include "positioner/astronomy/location_archive.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kalto::fuzz::Scratch& scratch = kalto::fuzz::scratch();
    scratch.write(kalto::astro::kLocationArchiveName, data, size);
    kalto::astro::LocationArchive archive(scratch.files(), scratch.dir());
    const auto entries = archive.entries();
    if (!entries.empty()) {
        archive.entry(static_cast<int>(entries.size()) - 1);
        archive.remove(0);
    }
    scratch.clear();
    return 0;
}
