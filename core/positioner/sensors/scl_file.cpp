/*
 * Reads and writes sensor calibration files of two kinds, told apart by a leading 32-bit magic
 * number. Receiver files hold a flag, an offset and a gain at kSclReceiverFields; environment
 * files hold two flags and four floats right after the magic. loadScl reads a bounded prefix of
 * the file and hands it to parseScl. storeScl overwrites only the field block of an existing file
 * and leaves the other bytes untouched.
 */
#include "positioner/sensors/scl_file.h"

#include <vector>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "fileio/files.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "Files --> Files::Load_Sensor_Calibration_File";
// Nothing beyond the environment kind's last field is ever read.
constexpr size_t kSclReadLimit = kSclReceiverFields + 12;

// Serialises the fields in the same order parseScl reads them: 12 bytes for a receiver file, 24
// for an environment file.
std::vector<uint8_t> fieldsOf(const SclContents& c) {
    ByteWriter w;
    if (c.kind == SclKind::Receiver) {
        w.i32(c.receiverFlag).f32(c.receiverOffset).f32(c.receiverGain);
    } else {
        w.i32(c.environmentFlag).i32(c.pressureFlag);
        w.f32(c.environmentOffset).f32(c.environmentGain).f32(c.pressureOffset).f32(c.pressureGain);
    }
    return w.take();
}
} // namespace

SclLoad parseScl(std::span<const uint8_t> bytes) {
    SclLoad load;
    ByteReader r(bytes);
    const auto magic = r.i32();
    // A file shorter than 4 bytes returns the load with its result never set to Loaded.
    if (!magic) return load;
    SclContents& c = load.contents;
    if (*magic == kSclReceiverMagic) {
        c.kind = SclKind::Receiver;
        // The receiver fields sit at a fixed offset, so the bytes between the magic and that
        // offset are skipped.
        r.seek(kSclReceiverFields);
        const auto flag = r.i32();
        const auto offset = r.f32();
        const auto gain = r.f32();
        // The reader's state is checked once after all three reads. A short file then returns with
        // kind already set, but the result is not Loaded.
        if (!r.ok()) return load;
        c.receiverFlag = *flag;
        c.receiverOffset = *offset;
        c.receiverGain = *gain;
    } else if (*magic == kSclEnvironmentMagic) {
        c.kind = SclKind::Environment;
        const auto environmentFlag = r.i32();
        const auto pressureFlag = r.i32();
        const auto environmentOffset = r.f32();
        const auto environmentGain = r.f32();
        const auto pressureOffset = r.f32();
        const auto pressureGain = r.f32();
        if (!r.ok()) return load;
        c.environmentFlag = *environmentFlag;
        c.pressureFlag = *pressureFlag;
        c.environmentOffset = *environmentOffset;
        c.environmentGain = *environmentGain;
        c.pressureOffset = *pressureOffset;
        c.pressureGain = *pressureGain;
    } else {
        // An unknown magic leaves both the kind and the result at their defaults.
        return load;
    }
    load.result = SclRead::Loaded;
    return load;
}

SclLoad loadScl(Files& files, const std::string& path) {
    const FileHandle h = files.Open_File(kRoutine, path, "rb");
    if (h == kInvalidHandle) return {};
    // The buffer is sized to the read limit, then cut to the bytes actually read, so parseScl sees
    // only real file bytes and rejects a short file itself.
    std::vector<uint8_t> bytes(kSclReadLimit);
    size_t got = 0;
    files.Read_From_File(kRoutine, bytes.data(), 1, bytes.size(), h, &got);
    files.Close_File(h);
    bytes.resize(got);
    return parseScl(bytes);
}

bool storeScl(Files& files, const std::string& path, const SclContents& contents) {
    // Only an existing file is updated; this function never creates one.
    if (!files.File_Exists(kRoutine, path)) return false;
    const FileHandle h = files.Open_File(kRoutine, path, "r+b");
    if (h == kInvalidHandle) return false;
    const size_t position = contents.kind == SclKind::Receiver ? kSclReceiverFields : kSclEnvironmentFields;
    const std::vector<uint8_t> fields = fieldsOf(contents);
    // The seek counts as successful only if it lands exactly on the field offset.
    bool ok = files.Seek_In_File(h, static_cast<int64_t>(position), SeekOrigin::Begin) == static_cast<int64_t>(position);
    ok = ok && files.Write_To_File(kRoutine, fields.data(), 1, fields.size(), h);
    // Close_File is called before ok is tested, so the handle is closed even when the seek or the
    // write failed.
    return files.Close_File(h) && ok;
}

} // namespace kalto
