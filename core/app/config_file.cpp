/*
 * Stores the host configuration as a flat binary file and reads it back. A table of member
 * pointers fixes the field order, and encode and decode walk that table, with std::visit choosing
 * the writer or reader call from each member's type. Saving checks the text lengths, writes a
 * temporary file and renames it over the old one. Loading reads at most a bounded number of bytes
 * and decodes until the first field that fails. Fields are written into the caller's config as
 * they decode, so fields after a failure keep whatever values they had before.
 */
#include "app/config_file.h"
#include <array>
#include <variant>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "fileio/files.h"

namespace kalto {

namespace {
using Field = std::variant<std::string HostConfig::*, int32_t HostConfig::*, uint8_t HostConfig::*,
                           uint32_t HostConfig::*, float HostConfig::*>;

// The file layout, field by field in file order.
const std::array<Field, kConfigFieldCount> kConfigFields = {
    &HostConfig::dataDirectory,          // 1
    &HostConfig::quicklookDirectory,     // 2
    &HostConfig::mdfDirectory,           // 3
    &HostConfig::stationLocation,        // 4
    &HostConfig::temperatureUnit,        // 5
    &HostConfig::autoStore,              // 6
    &HostConfig::autoAscii,              // 7
    &HostConfig::autoConnect,            // 8
    &HostConfig::autoArchive,            // 9
    &HostConfig::archiveDaily,           // 10
    &HostConfig::latitude,               // 11
    &HostConfig::longitude,              // 12
    &HostConfig::autoConcat,             // 13
    &HostConfig::deleteHourFiles,        // 14
    &HostConfig::autoNetCdf,             // 15
    &HostConfig::archiveDelay,           // 16
    &HostConfig::interfaceLan,           // 17, one byte
    &HostConfig::userPasswordChecksum,   // 18
    &HostConfig::serialCableMode,        // 19
    &HostConfig::serialPort,             // 20
    &HostConfig::baudRate,               // 21
    &HostConfig::skipCableCheck,         // 22, one byte
    &HostConfig::syncToGpsClock,         // 23
    &HostConfig::modelNumber,            // 24
    &HostConfig::pointingModelEnabled,   // 25
    &HostConfig::pointingAW,             // 26
    &HostConfig::pointingAN,             // 27
    &HostConfig::pointingCA,             // 28
    &HostConfig::pointingIE,             // 29
    &HostConfig::pointingIA,             // 30
    &HostConfig::radiometerIp,           // 31
    &HostConfig::positionerRefElevation, // 32
    &HostConfig::positionerRefAzimuth,   // 33
    &HostConfig::absCalElevation,        // 34
    &HostConfig::absCalAzimuth,          // 35
};

// The longest text accepted both when saving (textsFit) and when loading (the countedString
// limit), so any text saveConfig writes will also decode.
constexpr size_t kMaxTextLength = kMaxConfigTextField - 1;
// Nothing beyond this can belong to a valid file: four texts at their longest and the
// fixed fields after them.
constexpr size_t kMaxConfigBytes = 4 * (4 + kMaxConfigTextField) + 29 * 4 + 2;
// Only this interfaceLan value makes loadConfig set startLanClient; any other byte leaves it
// false.
constexpr uint8_t kLanInterface = 1;

// No separator is added between the directory and the file name.
std::string configPath(const WorkDirs& dirs) { return dirs.config + kConfigFileName; }

// Runs before any file is touched, so a text that decoding would refuse is never written.
bool textsFit(const HostConfig& config) {
    for (const Field& field : kConfigFields)
        if (const auto* text = std::get_if<std::string HostConfig::*>(&field))
            if ((config.**text).size() > kMaxTextLength) return false;
    return true;
}

// Reads one field into `config`; false when the bytes end or the field is refused.
bool readField(ByteReader& reader, const Field& field, HostConfig& config) {
    // The visited alternative is the member pointer itself, and Value is deduced from it. An empty
    // optional means the bytes ran out or the text was refused, and in either case the member
    // keeps its old value.
    return std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(config.*member)>;
            std::optional<Value> value;
            if constexpr (std::is_same_v<Value, std::string>) value = reader.countedString(kMaxTextLength);
            else if constexpr (std::is_same_v<Value, int32_t>) value = reader.i32();
            else if constexpr (std::is_same_v<Value, uint32_t>) value = reader.u32();
            else if constexpr (std::is_same_v<Value, uint8_t>) value = reader.u8();
            else value = reader.f32();
            if (!value) return false;
            config.*member = *value;
            return true;
        },
        field);
}
} // namespace

// There is no header, count or tag in the output, so the order of kConfigFields is the file
// format: reordering or inserting entries changes how existing files decode.
std::vector<uint8_t> encodeHostConfig(const HostConfig& config) {
    ByteWriter writer;
    for (const Field& field : kConfigFields) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_cvref_t<decltype(config.*member)>;
                if constexpr (std::is_same_v<Value, std::string>) writer.countedString(config.*member);
                else if constexpr (std::is_same_v<Value, int32_t>) writer.i32(config.*member);
                else if constexpr (std::is_same_v<Value, uint32_t>) writer.u32(config.*member);
                else if constexpr (std::is_same_v<Value, uint8_t>) writer.u8(config.*member);
                else writer.f32(config.*member);
            },
            field);
    }
    return writer.take();
}

// Stops at the first failing field. For example, bytes that end exactly after field 16 give
// fieldsRead 16 and textRefused false, and fields 17 to 35 of config are left as they were.
ConfigDecodeResult decodeHostConfig(std::span<const uint8_t> bytes, HostConfig& config) {
    ByteReader reader(bytes);
    ConfigDecodeResult result;
    for (const Field& field : kConfigFields) {
        if (!readField(reader, field, config)) {
            // A failed read with nothing missing is a refused text, not the end of the file.
            result.textRefused = std::holds_alternative<std::string HostConfig::*>(field) && reader.shortfall() == 0;
            break;
        }
        ++result.fieldsRead;
    }
    return result;
}

// The temporary is flushed before it is closed and renamed, and on any failure it is deleted so
// the existing file stays as it was.
bool saveConfig(Files& files, const WorkDirs& dirs, const HostConfig& config) {
    if (!textsFit(config)) return false;
    const std::vector<uint8_t> bytes = encodeHostConfig(config);
    const std::string temporary = dirs.config + kConfigTempFileName;
    const FileHandle handle = files.Open_File(kSaveConfigRoutine, temporary, "w+b");
    if (handle == kInvalidHandle) return false;
    const bool written = files.Write_To_File(kSaveConfigRoutine, bytes.data(), 1, bytes.size(), handle) &&
                         files.Flush_File(handle);
    const bool closed = files.Close_File(handle);
    // A rename replaces the old file in one step: until then it is untouched, afterwards
    // the new one is complete on the disk.
    if (written && closed && files.Move_File(temporary, configPath(dirs), kSaveConfigRoutine, false)) return true;
    files.Delete_File(kSaveConfigRoutine, temporary);
    return false;
}

// A missing or unopenable file returns fileFound false and leaves config untouched.
ConfigLoadResult loadConfig(Files& files, const WorkDirs& dirs, HostConfig& config) {
    ConfigLoadResult result;
    const std::string path = configPath(dirs);
    if (!files.File_Exists(kLoadConfigRoutine, path)) return result;
    const FileHandle handle = files.Open_File(kLoadConfigRoutine, path, "rb");
    if (handle == kInvalidHandle) return result;
    result.fileFound = true;
    // Bytes beyond kMaxConfigBytes are never read. The loop repeats partial reads until the buffer
    // is full or a read fails.
    std::vector<uint8_t> bytes(kMaxConfigBytes);
    size_t total = 0;
    size_t got = 0;
    while (total < bytes.size() &&
           files.Read_From_File(kLoadConfigRoutine, bytes.data() + total, 1, bytes.size() - total, handle, &got))
        total += got;
    files.Close_File(handle);
    // Only the bytes actually read are decoded, so a short file shows up as a shortfall partway
    // through the table.
    result.fields = decodeHostConfig(std::span(bytes.data(), total), config);
    // When the file ended before field 17, this uses the interfaceLan value the caller's config
    // already held.
    result.startLanClient = config.interfaceLan == kLanInterface;
    return result;
}

} // namespace kalto
