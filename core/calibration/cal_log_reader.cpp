/*
 * Loads CAL.LOG from the log directory and walks it into a header and a list of sky-tip records.
 * loadCalLog reads the whole file through the file layer and hands the bytes to parseCalLog.
 * parseCalLog checks the magic and decodes the header, then decodes records until the bytes run
 * out, a record fails or the record limit is hit. The result's state and message tell the window
 * whether the log was missing, refused or loaded.
 */
#include "calibration/cal_log_reader.h"

#include "common/byte_reader.h"
#include "common/cformat.h"
#include "fileio/files.h"

namespace kalto {

namespace {
constexpr const char* kRoutine = "Inspect --> TInspCals::Load_Calibration_File";
constexpr const char* kTitle = "Calibration History";
} // namespace

CalLog parseCalLog(std::span<const uint8_t> bytes) {
    CalLog log;
    ByteReader reader(bytes);
    const auto magic = reader.i32();
    if (!magic || *magic != kCalLogMagic) {
        log.state = CalLog::State::Invalid;
        log.message = kCalLogInvalidMessage;
        return log;
    }
    // The magic was read only to test it; the header decoder starts again from offset 0.
    reader.seek(0);
    const auto header = decodeCalLogHeader(reader);
    if (!header) {
        log.state = CalLog::State::Invalid;
        log.message = kCalLogInvalidMessage;
        return log;
    }
    log.state = CalLog::State::Loaded;
    log.header = *header;
    // Two channels per receiver: 3 receivers give 6 channels per record.
    const int channels = 2 * header->receivers;
    while (reader.remaining() > 0) {
        // This is checked only while bytes remain, so a log of exactly kCalLogMaxRecords records
        // loads without a message.
        if (log.records.size() == kCalLogMaxRecords) {
            log.message = cformat("CAL.LOG holds more than %zu records:|the first %zu are shown.|%s", kCalLogMaxRecords,
                                  kCalLogMaxRecords, kTitle);
            break;
        }
        SkyTipRecord record;
        const RecordRead read = decodeCalLogRecord(reader, channels, record);
        if (read != RecordRead::Ok) {
            const int number = static_cast<int>(log.records.size()) + 1;
            log.message = cformat(read == RecordRead::Truncated ? "CAL.LOG ends inside record %d:|"
                                                                : "Record %d of CAL.LOG is damaged:|",
                                  number) +
                          cformat("%d complete records loaded, %zu bytes skipped.|%s",
                                  static_cast<int>(log.records.size()), reader.remaining(), kTitle);
            break;
        }
        log.records.push_back(record);
    }
    return log;
}

CalLog loadCalLog(Files& files, const std::string& logDirectory) {
    const std::string path = logDirectory + kCalLogName;
    CalLog log;
    // A missing or unopenable file leaves the state Missing and the message empty.
    if (!files.File_Exists(kRoutine, path)) return log;
    const FileHandle h = files.Open_File(kRoutine, path, "rb");
    if (h == kInvalidHandle) return log;
    const int64_t length = files.Get_File_Length(h);
    if (length < 0 || length > kCalLogMaxLoadSize) {
        files.Close_File(h);
        log.state = CalLog::State::Invalid;
        log.message = cformat("CAL.LOG is too large to be shown|(%lld bytes).|%s", static_cast<long long>(length), kTitle);
        return log;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    size_t got = 0;
    if (!bytes.empty()) files.Read_From_File(kRoutine, bytes.data(), 1, bytes.size(), h, &got);
    files.Close_File(h);
    // A short read keeps only the bytes that arrived, and parseCalLog then reports where they end.
    bytes.resize(std::min(got, bytes.size()));
    return parseCalLog(bytes);
}

} // namespace kalto
