/*
 * Adds one sky-tip result to CAL.LOG by creating the log, appending to it or archiving it first.
 * appendSkyTipResult validates the record and reads only the existing header and file size. It
 * creates the log when absent and appends when the configuration matches and the size is within
 * the limit. Otherwise it moves the log to a free archive name and starts a new one. Appending
 * writes the record at the end and then rewrites the last-time and record-count fields in place,
 * so the header counts only records that reached the disk.
 */
#include "calibration/cal_log_writer.h"

#include <cmath>
#include <vector>

#include "common/byte_writer.h"
#include "common/cformat.h"
#include "fileio/files.h"

namespace kalto {

namespace {

constexpr const char* kRoutine = "Files --> Files::Update_SKD_LOG_File";
// Copies 2 to 999 get a numeric suffix; copy 1 has none.
constexpr int kMaxArchiveCopies = 999;

struct ExistingLog {
    bool readable = false; // the header could be read
    CalLogHeader header;
    // File length as the file layer reports it; it stays 0 when the file could not be opened.
    int64_t size = 0;
};

ExistingLog readExisting(Files& files, const std::string& path) {
    ExistingLog log;
    const FileHandle h = files.Open_File(kRoutine, path, "rb");
    if (h == kInvalidHandle) return log;
    log.size = files.Get_File_Length(h);
    // Room for the longest header: 20 fixed bytes plus 4 bytes for each of up to
    // kSkyTipMaxReceivers frequencies.
    std::vector<uint8_t> bytes(kCalLogFixedHeader + 4 * kSkyTipMaxReceivers);
    size_t got = 0;
    files.Read_From_File(kRoutine, bytes.data(), 1, bytes.size(), h, &got);
    files.Close_File(h);
    ByteReader reader(bytes.data(), std::min(got, bytes.size()));
    if (const auto header = decodeCalLogHeader(reader)) {
        log.readable = true;
        log.header = *header;
    }
    return log;
}

bool createLog(Files& files, const std::string& path, const SkyTipRecord& record, const CalLogChannels& current) {
    CalLogHeader header;
    header.firstTime = record.time;
    header.lastTime = record.time;
    header.records = 1;
    header.receivers = current.receivers;
    header.frequencies = current.frequencies;
    // The header and the first record go out in one write, and "w+b" truncates anything already at
    // the path.
    std::vector<uint8_t> bytes = encodeCalLogHeader(header);
    encodeCalLogRecord(record, bytes);
    const FileHandle h = files.Open_File(kRoutine, path, "w+b");
    if (h == kInvalidHandle) return false;
    const bool ok = files.Write_To_File(kRoutine, bytes.data(), 1, bytes.size(), h);
    files.Close_File(h);
    return ok;
}

bool appendToLog(Files& files, const std::string& path, const SkyTipRecord& record, const CalLogHeader& header) {
    const std::vector<uint8_t> bytes = encodeCalLogRecord(record);
    FileHandle h = files.Open_File(kRoutine, path, "a+b");
    if (h == kInvalidHandle) return false;
    const bool written = files.Write_To_File(kRoutine, bytes.data(), 1, bytes.size(), h);
    files.Close_File(h);
    // The header counts only a record that is on disk.
    if (!written) return false;
    h = files.Open_File(kRoutine, path, "r+b");
    if (h == kInvalidHandle) return false;
    ByteWriter update;
    // lastTime at offset 8 and records at offset 12 are adjacent, so one 8-byte write updates
    // both: a header counting 41 records becomes 42. firstTime stays as it was.
    update.i32(record.time).i32(header.records + 1);
    bool ok = files.Seek_In_File(h, kCalLogOffsetLastTime, SeekOrigin::Begin) == kCalLogOffsetLastTime;
    ok = ok && files.Write_To_File(kRoutine, update.bytes().data(), 1, update.size(), h);
    files.Close_File(h);
    return ok;
}

// The archive name, made unique so that an earlier archive of the same days is kept.
std::string freeArchivePath(Files& files, const std::string& directory, const CalLogHeader& header) {
    for (int copy = 1; copy <= kMaxArchiveCopies; ++copy) {
        const std::string path = directory + calLogArchiveName(header.firstTime, header.lastTime, copy);
        if (!files.File_Exists(kRoutine, path)) return path;
    }
    // When all 999 names are taken, this returns the next name without checking whether it exists.
    return directory + calLogArchiveName(header.firstTime, header.lastTime, kMaxArchiveCopies + 1);
}

} // namespace

bool calLogConfigurationDiffers(const CalLogHeader& header, const CalLogChannels& current) {
    // A different receiver count alone marks another configuration; only then are the frequencies
    // compared pair by pair.
    if (header.receivers != current.receivers) return true;
    for (int i = 0; i < header.receivers && i < kSkyTipMaxReceivers; ++i)
        if (std::fabs(header.frequencies[i] - current.frequencies[i]) > kCalLogFrequencyTolerance) return true;
    return false;
}

std::string calLogArchiveName(int32_t firstTime, int32_t lastTime, int copy) {
    const CalendarTime a = decodeTimestamp(firstTime);
    const CalendarTime b = decodeTimestamp(lastTime);
    std::string name = std::string(kCalLogName) + cformat("%04d-%02d-%02d to ", a.year, a.month, a.day) +
                       cformat("%04d-%02d-%02d", b.year, b.month, b.day);
    // Copy 2 yields "CAL.LOG" + first date + " to " + last date + "_2.LOG".
    if (copy > 1) name += cformat("_%d", copy);
    return name + ".LOG";
}

CalLogAppendResult appendSkyTipResult(Files& files, const std::string& logDirectory, const SkyTipRecord& record,
                                      const CalLogChannels& current) {
    // A record whose channel or airmass count does not fit is refused before any file is touched.
    if (current.receivers < 0 || current.receivers > kSkyTipMaxReceivers || record.channels != 2 * current.receivers ||
        record.airmassPoints < 0 || record.airmassPoints > kSkyTipMaxAirmass)
        return CalLogAppendResult::Failed;
    const std::string path = logDirectory + kCalLogName;
    if (!files.File_Exists(kRoutine, path))
        return createLog(files, path, record, current) ? CalLogAppendResult::Created : CalLogAppendResult::Failed;

    const ExistingLog log = readExisting(files, path);
    // An unreadable header is treated like a foreign configuration, so that log is archived rather
    // than appended to.
    const bool differs = !log.readable || calLogConfigurationDiffers(log.header, current);
    // The comparison is <=, so a log of exactly kCalLogRotateSize bytes is still appended to.
    if (!differs && log.size <= kCalLogRotateSize)
        return appendToLog(files, path, record, log.header) ? CalLogAppendResult::Appended : CalLogAppendResult::Failed;

    const std::string archive = freeArchivePath(files, logDirectory, log.header);
    if (files.Move_File(path, archive, kRoutine, false))
        return createLog(files, path, record, current) ? CalLogAppendResult::Archived : CalLogAppendResult::Failed;

    // The log could not be archived (the file layer has logged why and retried). It is
    // not tried again for this result: the record joins the old log when its layout
    // (the receiver count) fits, and is left out otherwise, so the log stays readable.
    if (log.readable && log.header.receivers == current.receivers)
        return appendToLog(files, path, record, log.header) ? CalLogAppendResult::AppendedUnarchived
                                                            : CalLogAppendResult::Failed;
    return CalLogAppendResult::NotStored;
}

} // namespace kalto
