/*
 * Rescues live data files left in the temporary directory into the data directory.
 * inspectTempDataFile reads a header to learn the kind, how many whole counted records are
 * present, and whether the file is exactly header plus records. rescueDataFile moves an exact
 * file, or copies its readable records into a new file whose count and extremes are rewritten.
 * rescueTemporaryDirectory runs both for each listed file and picks a free target name, while
 * deleteTempFilesWithoutData removes what holds no data.
 */
#include "datafiles/storage/temp_file_rescue.h"

#include <cstring>
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"
#include "datafiles/storage/data_file_names.h"

namespace kalto {

namespace {

bool isLiveKind(const DataFileLayout* layout) {
    return layout && (layout->kind == DataFileKind::BRT || layout->kind == DataFileKind::TRK ||
                      layout->kind == DataFileKind::HKD);
}

// The source is deleted only after the copy's count, extremes and flush all succeed; any earlier
// failure deletes the partial target instead and keeps the source.
bool copyConsistentRecords(Files& files, const std::string& routine, const std::string& source,
                           const std::string& target) {
    ScopedFile in(files, routine, source, "rb");
    if (!in.ok()) return false;
    HeaderRead h = readDataFileHeader(files, routine, in.get());
    if (!h.ok()) return false;
    const DataFileLayout& layout = *h.header.layout;
    const uint32_t n = h.header.frequencyCount;
    const uint64_t records = h.geometry.readableRecords(h.header.count);
    const uint64_t headerLength = h.geometry.headerLength;

    std::vector<uint8_t> header(headerLength);
    // Rewinds because reading the header moved the position; 0 is the expected result for offset
    // 0, as this layer's seek returns the new position.
    if (files.Seek_In_File(in.get(), 0, SeekOrigin::Begin) != 0 ||
        !readExactly(files, routine, in.get(), header.data(), header.size()))
        return false;

    ScopedFile out(files, routine, target, "w+b");
    if (!out.ok()) return false;
    bool ok = files.Write_To_File(routine, header.data(), 1, header.size(), out.get());

    const RecordField* field = extremesFieldOf(layout);
    // Extremes are measured again from only the copied samples, so values in records beyond the
    // readable ones no longer count.
    float minimum = kFreshMinimum, maximum = kFreshMaximum;
    RecordReader reader(files, routine, in.get(), headerLength, h.geometry.recordLength, records);
    uint64_t copied = 0;
    while (ok) {
        const uint8_t* record = reader.next();
        if (!record) break;
        if (field) {
            const FieldPlace place = placeOf(*field, n);
            for (uint64_t i = 0; i < place.count; ++i) {
                float v;
                // memcpy reads each float from the byte record without an aligned float access.
                std::memcpy(&v, record + place.offset + 4 * i, 4);
                if (v < minimum) minimum = v;
                if (v > maximum) maximum = v;
            }
        }
        ok = files.Write_To_File(routine, record, 1, h.geometry.recordLength, out.get());
        if (ok) ++copied;
    }
    // copied != records catches a reader that stopped early without reporting a failure.
    if (!ok || reader.failed() || copied != records) {
        out.close();
        files.Delete_File(routine, target);
        return false;
    }
    // Example: a header counting 10 with only 7 whole records present gives records = 7, so the
    // copy's header counts 7.
    const int32_t count = int32_t(copied);
    ok = writeAt(files, routine, out.get(), kOffsetCount, &count, 4);
    if (ok && field) {
        const float pair[2] = {minimum, maximum};
        ok = writeAt(files, routine, out.get(), int64_t(layout.minimumOffset.at(n)), pair, 8);
    }
    ok = ok && files.Flush_File(out.get());
    out.close();
    in.close();
    if (!ok) {
        files.Delete_File(routine, target);
        return false;
    }
    // If deleting the source fails, the finished copy stays in place and false is still returned,
    // so the caller lists the source as left over.
    return files.Delete_File(routine, source);
}

} // namespace

TempFileContent inspectTempDataFile(Files& files, const std::string& routine, const std::string& path) {
    TempFileContent content;
    ScopedFile f(files, routine, path, "rb");
    if (!f.ok()) return content;
    HeaderRead h = readDataFileHeader(files, routine, f.get());
    // An unreadable header or a non-live kind returns the default content, whose Unknown kind
    // makes holdsData false.
    if (!h.ok() || !isLiveKind(h.header.layout)) return content;
    content.kind = h.header.layout->kind;
    content.records = h.geometry.readableRecords(h.header.count);
    content.exact = h.geometry.consistent;
    // firstTime is read only when a whole record exists; it stays 0 if the seek or the read fails.
    if (content.records > 0) {
        int32_t time = 0;
        if (files.Seek_In_File(f.get(), int64_t(h.geometry.headerLength), SeekOrigin::Begin) ==
                int64_t(h.geometry.headerLength) &&
            readExactly(files, routine, f.get(), &time, 4))
            content.firstTime = time;
    }
    return content;
}

bool rescueDataFile(Files& files, const std::string& routine, const std::string& source, const std::string& target,
                    const TempFileContent& content) {
    if (!content.holdsData()) return false;
    if (content.exact) return files.Move_File(source, target, routine, false);
    return copyConsistentRecords(files, routine, source, target);
}

std::vector<RescuedFile> rescueTemporaryDirectory(Files& files, const std::string& routine,
                                                  const std::string& tempDirectory, const std::string& dataDirectory,
                                                  std::vector<std::string>* leftOver) {
    std::vector<RescuedFile> rescued;
    for (const std::string& name : listFiles(tempDirectory)) {
        // ASCII_ copies are skipped here; deleteTempFilesWithoutData deletes them without
        // inspection.
        if (name.rfind("ASCII_", 0) == 0) continue;
        const std::string from = tempDirectory + name;
        const TempFileContent content = inspectTempDataFile(files, routine, from);
        if (!content.holdsData()) continue;
        // An empty result means the name is not a parked one, so a name is built from the kind and
        // the first record's time.
        std::string wanted = finalNameOfParked(name);
        if (wanted.empty()) wanted = recoveredFileName(content.kind, content.firstTime);
        // The predicate checks the data directory, so an existing file there is never chosen as
        // the target.
        const std::string target = unusedName(wanted, [&](const std::string& candidate) {
            return files.File_Exists(routine, dataDirectory + candidate);
        });
        // from is kept as the temporary path even though, after a successful rescue, no file
        // remains there.
        if (rescueDataFile(files, routine, from, dataDirectory + target, content))
            rescued.push_back({content.kind, from, dataDirectory + target});
        else if (leftOver)
            leftOver->push_back(from);
    }
    return rescued;
}

void deleteTempFilesWithoutData(Files& files, const std::string& routine, const std::string& tempDirectory) {
    for (const std::string& name : listFiles(tempDirectory)) {
        const std::string path = tempDirectory + name;
        // Short-circuit order: ASCII_ names are deleted before any inspection; every other file is
        // kept only when it holds records of a live kind.
        if (name.rfind("ASCII_", 0) != 0 && inspectTempDataFile(files, routine, path).holdsData()) continue;
        files.Delete_File(routine, path);
    }
}

} // namespace kalto
