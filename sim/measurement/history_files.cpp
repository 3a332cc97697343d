/*
 * Names each receiver's history file after its frequency, fills it with the magic and the
 * serialised records, and writes one file per receiver into kHistoryDirectory.
 */
#include "measurement/history_files.h"
#include <cmath>
#include <cstring>
#include "common/byte_writer.h"
#include "common/cformat.h"
#include "drives/remote_files.h"

namespace kalto::sim {

std::string historyFileName(float frequencyGhz) {
    // Rounding to whole thousandths first absorbs float error: 23.8f becomes 23800, giving
    // "23_800.HIS". %03ld pads, so 22.24 gives "22_240".
    const long thousandths = std::lround(static_cast<double>(frequencyGhz) * 1000.0);
    return cformat("%ld_%03ld.HIS", thousandths / 1000, thousandths % 1000);
}

std::vector<uint8_t> historyFileBytes(const std::vector<CalibrationRecord>& history) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &kHistoryFileMagic, 4); // little-endian, as every number the radiometer writes
    ByteWriter out(bytes);
    for (const auto& record : history) record.write(out);
    return bytes;
}

void writeHistoryFiles(RemoteFiles& files, const CalibrationStore& store, const std::vector<float>& frequencies) {
    // Only receivers that have a frequency listed get a file.
    for (int r = 1; r <= store.receivers() && r <= static_cast<int>(frequencies.size()); ++r)
        files.writeFile(kHistoryDirectory + historyFileName(frequencies[static_cast<size_t>(r - 1)]),
                        historyFileBytes(store.history(r)), false);
}

} // namespace kalto::sim
