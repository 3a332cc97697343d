// The readers of one data file kind (KALTO_FUZZ_KIND): the input, behind the kind's
// code, is written to a file and read as the program reads stored files: the summary of
// `kalto-tool info`, the header and every field of every record through the file layer,
// and the viewers' mapping with its time index.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "datafiles/data_file_access.h"
#include "datafiles/data_file_info.h"
#include "datafiles/file_layouts.h"
#include "scratch.h"
#include "viewers/viewed_file.h"

namespace {

using namespace kalto;

constexpr const char* kRoutine = "fuzz --> data file reader";

// Reads every value of every field, so that a record shorter than its layout says is read
// past its end under the sanitizer.
float walkRecords(Files& files, const std::string& path) {
    ScopedFile file(files, kRoutine, path, "rb");
    if (!file.ok()) return 0.0f;
    const HeaderRead h = readDataFileHeader(files, kRoutine, file.get());
    if (!h.ok()) return 0.0f;
    const uint32_t n = h.header.frequencyCount;
    RecordReader reader(files, kRoutine, file.get(), h.geometry.headerLength, h.geometry.recordLength,
                        h.geometry.readableRecords(h.header.count), 4096);
    float sum = 0.0f;
    while (const uint8_t* record = reader.next()) {
        for (const RecordField& field : h.header.layout->fields) {
            const FieldPlace place = placeOf(field, n);
            for (uint64_t k = 0; k < place.count; ++k) {
                float value;
                std::memcpy(&value, record + place.offset + 4 * k, 4);
                sum += value;
            }
        }
    }
    return sum;
}

void viewFile(const std::string& path, const DataFileSummary& summary) {
    ViewedFile viewed;
    if (!viewed.open(path, summary.kind, summary.count, summary.frequencyCount)) return;
    const TimeIndex& index = viewed.index();
    const uint64_t first = index.firstAtOrAfter(-1e12);
    index.firstAfter(first, 1e12);
    index.viewRange(0.0, 1e9);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int32_t code = layoutForKind(DataFileKind::KALTO_FUZZ_KIND)->code;
    fuzz::Scratch& scratch = fuzz::scratch();
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &code, 4);
    bytes.insert(bytes.end(), data, data + size);
    const std::string path = scratch.write("FILE.DAT", bytes.data(), bytes.size());

    const DataFileSummary summary = summarizeDataFile(scratch.files(), path);
    volatile float sink = walkRecords(scratch.files(), path);
    (void)sink;
    if (summary.consistent) viewFile(path, summary);
    scratch.clear();
    return 0;
}
