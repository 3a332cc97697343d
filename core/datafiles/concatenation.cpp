/*
 * Joins data files of one layout, one record block after the other. concat_two_files merges any
 * two files. The pool's path first opens and checks its source with openConsistentSource, then
 * joinSourceUnlessJoined merges it unless the target already holds its records.
 * generateConcatenatedFile copies the first consistent selected file and merges each later one
 * into it. mergeOpen does the work: it checks layouts, frequency lists and counts, then either
 * appends the source in place or writes both files into target.TMP and moves that over the target,
 * reporting failures through fail() and lastError_.
 */
#include "datafiles/concatenation.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include "datafiles/data_file_access.h"
#include "datafiles/dir_listing.h"
#include "datafiles/file_layouts.h"

namespace kalto {

namespace {

constexpr const char* kMergeRoutine = "ConcatFile --> TConcatFil::concat_two_files";
constexpr const char* kCheckRoutine = "ConcatFile --> TConcatFil::check_file_for_consistency";
constexpr const char* kIdRoutine = "ConcatFile --> TConcatFil::return_file_ID";
constexpr const char* kGenerateRoutine = "ConcatFile --> TConcatFil::Button1Click";

// Compares device and inode, so two spellings or links of one file count as the same; false when
// either stat fails.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa{}, sb{};
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The first record's time, read at the header length plus kOffsetRecordTime; ok is set to whether
// the seek and the 4-byte read both succeeded.
int32_t firstTime(Files& files, FileHandle h, const HeaderRead& header, bool& ok) {
    int32_t t = 0;
    const auto at = int64_t(header.geometry.headerLength + kOffsetRecordTime);
    ok = files.Seek_In_File(h, at, SeekOrigin::Begin) == at && readExactly(files, kMergeRoutine, h, &t, 4);
    return t;
}

// Copies `count` records from `from` (starting after its header) to the current
// position of `to`, in large chunks.
bool copyRecords(Files& files, FileHandle from, const HeaderRead& header, uint64_t count, FileHandle to) {
    const uint64_t rec = header.geometry.recordLength;
    uint64_t remaining = count * rec;
    if (remaining == 0) return true;
    const auto start = int64_t(header.geometry.headerLength);
    if (files.Seek_In_File(from, start, SeekOrigin::Begin) != start) return false;
    // Every byte is read before it is written, so the chunk is not cleared first.
    const size_t size = size_t(std::min<uint64_t>(remaining, std::max<uint64_t>(rec, 1 << 20)));
    const auto chunk = std::make_unique_for_overwrite<uint8_t[]>(size);
    while (remaining > 0) {
        const size_t n = size_t(std::min<uint64_t>(remaining, size));
        if (!readExactly(files, kMergeRoutine, from, chunk.get(), n) ||
            !files.Write_To_File(kMergeRoutine, chunk.get(), 1, n, to))
            return false;
        remaining -= n;
    }
    return true;
}

bool readHeaderBytes(Files& files, FileHandle h, const HeaderRead& header, std::vector<uint8_t>& bytes) {
    // The whole header is taken as raw bytes, so the merged file keeps every field of the earlier
    // file's header until count and extremes are overwritten.
    bytes.resize(size_t(header.geometry.headerLength));
    return files.Seek_In_File(h, 0, SeekOrigin::Begin) == 0 &&
           readExactly(files, kMergeRoutine, h, bytes.data(), bytes.size());
}

// Count and extremes of the merged header, written into an open file.
bool writeMergedHeader(Files& files, FileHandle h, const DataFileHeader& layoutOf, int32_t count, float minimum,
                       float maximum) {
    // The count sits at a fixed offset; the extremes' offset depends on the frequency count
    // through the layout's table, and layouts without extremes stop after the count.
    if (!writeAt(files, kMergeRoutine, h, kOffsetCount, &count, 4)) return false;
    const DataFileLayout& l = *layoutOf.layout;
    if (!l.hasExtremes) return true;
    const float pair[2] = {minimum, maximum};
    return writeAt(files, kMergeRoutine, h, int64_t(l.minimumOffset.at(layoutOf.frequencyCount)), pair, 8);
}

bool sameRecords(Files& files, FileHandle a, uint64_t aOffset, FileHandle b, uint64_t bOffset, uint64_t length) {
    // Both handles are repositioned on every pass, so the callers' file positions are not kept; a
    // length of zero is a match.
    const size_t size = size_t(std::min<uint64_t>(length, 1 << 20));
    const auto x = std::make_unique_for_overwrite<uint8_t[]>(size);
    const auto y = std::make_unique_for_overwrite<uint8_t[]>(size);
    while (length > 0) {
        const size_t n = size_t(std::min<uint64_t>(length, size));
        if (files.Seek_In_File(a, int64_t(aOffset), SeekOrigin::Begin) != int64_t(aOffset) ||
            !readExactly(files, kMergeRoutine, a, x.get(), n) ||
            files.Seek_In_File(b, int64_t(bOffset), SeekOrigin::Begin) != int64_t(bOffset) ||
            !readExactly(files, kMergeRoutine, b, y.get(), n) || std::memcmp(x.get(), y.get(), n) != 0)
            return false;
        aOffset += n;
        bOffset += n;
        length -= n;
    }
    return true;
}

// Text after the last dot of the name part, or empty without a dot: "d/a.b.LIW" gives "LIW".
std::string extensionOf(const std::string& path) {
    const std::string name = fileNamePart(path);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

int32_t FileConcatenation::return_file_ID(const std::string& name) {
    // The first four bytes are the file's code; 0 when the file is missing, cannot be opened or is
    // shorter than four bytes.
    if (!files_.File_Exists(kIdRoutine, name)) return 0;
    ScopedFile f(files_, kIdRoutine, name, "rb");
    int32_t code = 0;
    if (!f.ok() || !readExactly(files_, kIdRoutine, f.get(), &code, 4)) return 0;
    return code;
}

bool FileConcatenation::openConsistent(const std::string& name, std::optional<ScopedFile>& file, HeaderRead& header) {
    // The layout named by the last three characters must be the one the header declares, and the
    // header's geometry must be consistent; the file is left in the caller's optional whatever the
    // result.
    if (name.size() < 3) return false;
    const DataFileLayout* byName = layoutForExtension(name.substr(name.size() - 3));
    if (!byName) return false;
    file.emplace(files_, kCheckRoutine, name, "rb");
    if (!file->ok()) return false;
    header = readDataFileHeader(files_, kCheckRoutine, file->get());
    return header.ok() && header.header.layout == byName && header.geometry.consistent;
}

bool FileConcatenation::check_file_for_consistency(const std::string& name) {
    if (name.size() < 3 || !layoutForExtension(name.substr(name.size() - 3)) || !files_.File_Exists(kCheckRoutine, name))
        return false;
    std::optional<ScopedFile> file;
    HeaderRead header;
    return openConsistent(name, file, header);
}

bool FileConcatenation::openConsistentSource(const std::string& name) {
    sourceName_ = name;
    if (openConsistent(name, source_, sourceHeader_)) return true;
    source_.reset();
    return false;
}

bool FileConcatenation::alreadyJoined(const std::string& target, const std::string& source) {
    ScopedFile t(files_, kMergeRoutine, target, "rb");
    ScopedFile s(files_, kMergeRoutine, source, "rb");
    if (!t.ok() || !s.ok()) return false;
    return holdsRecordsOf(t.get(), readDataFileHeader(files_, kMergeRoutine, t.get()), s.get(),
                          readDataFileHeader(files_, kMergeRoutine, s.get()));
}

// True when the target's counted records hold the source's whole block at their end or at their
// start. With a 30-record target, a 10-record source, 40-byte records and a 100-byte header, the
// 400-byte block is compared at 900 and then at 100. With equal counts both places are 100, so
// only one compare runs.
bool FileConcatenation::holdsRecordsOf(FileHandle t, const HeaderRead& ht, FileHandle s, const HeaderRead& hs) {
    if (!ht.ok() || !hs.ok() || ht.header.layout != hs.header.layout || !ht.geometry.consistent ||
        !hs.geometry.consistent || ht.geometry.recordLength != hs.geometry.recordLength ||
        ht.header.count < hs.header.count)
        return false;
    const uint64_t rec = ht.geometry.recordLength;
    const uint64_t bytes = uint64_t(hs.header.count) * rec;
    const uint64_t tail = ht.geometry.headerLength + uint64_t(ht.header.count - hs.header.count) * rec;
    // The first record decides cheaply; the whole block only when it matches.
    for (const uint64_t at : {tail, uint64_t(ht.geometry.headerLength)}) {
        if (at != tail && tail == ht.geometry.headerLength) break; // the same place twice
        if (sameRecords(files_, t, at, s, hs.geometry.headerLength, rec) &&
            sameRecords(files_, t, at, s, hs.geometry.headerLength, bytes))
            return true;
    }
    return false;
}

bool FileConcatenation::concat_two_files(const std::string& target, const std::string& source) {
    lastError_.clear();
    lastFoundJoined_ = false;
    lastMergeOnDisk_ = true; // the replacing path flushes before its move
    if (!files_.File_Exists(kMergeRoutine, target)) return fail("Could not open target file.");
    if (!files_.File_Exists(kMergeRoutine, source)) return fail("Could not open source file.");
    // Two paths naming one file are refused, reported as a source failure.
    if (sameFile(target, source)) return fail("Could not open source file.");

    std::optional<ScopedFile> t;
    // Opened for update so the append can write in place; held in an optional so mergeOpen can
    // close it before replacing the file.
    t.emplace(files_, kMergeRoutine, target, "r+b");
    if (!t->ok()) return fail("Could not open target file.");
    ScopedFile s(files_, kMergeRoutine, source, "rb");
    if (!s.ok()) return fail("Could not open source file.");

    const HeaderRead ht = readDataFileHeader(files_, kMergeRoutine, t->get());
    const HeaderRead hs = readDataFileHeader(files_, kMergeRoutine, s.get());
    if (!ht.ok()) return fail("Could not read target file.");
    if (!hs.ok()) return fail("Could not read source file.");
    // unlessJoined is false here: the source is merged even when the target already holds its
    // records.
    return mergeOpen(target, t, ht, s.get(), hs, false);
}

bool FileConcatenation::joinSourceUnlessJoined(const std::string& target) {
    lastError_.clear();
    lastFoundJoined_ = false;
    lastMergeOnDisk_ = true;
    // Needs a source opened by openConsistentSource; a target that is the source file itself is
    // refused.
    if (!source_ || sameFile(target, sourceName_)) return fail("Could not open source file.");
    std::optional<ScopedFile> t;
    t.emplace(files_, kMergeRoutine, target, "r+b");
    // The target's header is read without the consistency check; mergeOpen refuses an unreadable
    // one.
    const bool joined = t->ok() ? mergeOpen(target, t, readDataFileHeader(files_, kMergeRoutine, t->get()), source_->get(),
                                            sourceHeader_, true)
                                : fail("Could not open target file.");
    // Released here, so that the caller can delete it.
    source_.reset();
    return joined;
}

bool FileConcatenation::mergeOpen(const std::string& target, std::optional<ScopedFile>& t, const HeaderRead& ht,
                                  FileHandle source, const HeaderRead& hs, bool unlessJoined) {
    if (!ht.ok()) return fail("Could not read target file.");
    if (ht.header.layout != hs.header.layout) return fail("File types do not match.");
    const DataFileLayout& layout = *ht.header.layout;
    if (layout.hasFrequencies) {
        if (ht.header.frequencyCount != hs.header.frequencyCount)
            return fail("BRT/HKD/TRK number of frequencies do not match.");
        // Each frequency may differ by at most kFrequencyTolerance.
        for (uint32_t i = 0; i < ht.header.frequencyCount; ++i)
            if (std::fabs(double(ht.header.frequencies[i]) - double(hs.header.frequencies[i])) > kFrequencyTolerance)
                return fail("BRT/HKD/TRK frequency lists do not match.");
    }
    // Only records that are really there are merged: a header that counts more than the
    // file holds is refused rather than padded with whatever follows.
    const uint64_t nt = uint64_t(ht.header.count), ns = uint64_t(hs.header.count);
    if (ht.geometry.recordsPresent < nt) return fail("Could not read target file.");
    if (hs.geometry.recordsPresent < ns) return fail("Could not read source file.");
    // Only the pool's path skips a source whose records the target already holds, and reports
    // success.
    if (unlessJoined && holdsRecordsOf(t->get(), ht, source, hs)) {
        lastFoundJoined_ = true;
        lastMergeOnDisk_ = false; // the earlier join may have stopped before its data reached the disk
        return true;
    }
    // The count field is 32-bit: 2000000000 plus 200000000 records exceed INT32_MAX and are
    // refused before anything is written.
    if (nt + ns > uint64_t(INT32_MAX)) return fail("Could not write target file.");

    // Extremes come from both headers, even from a header that counts no records.
    float minimum = ht.header.minimum, maximum = ht.header.maximum;
    if (hs.header.minimum < minimum) minimum = hs.header.minimum;
    if (hs.header.maximum > maximum) maximum = hs.header.maximum;
    const int32_t merged = int32_t(nt + ns);

    bool ok = true;
    const int32_t tFirst = nt ? firstTime(files_, t->get(), ht, ok) : 0;
    const int32_t sFirst = ns ? firstTime(files_, source, hs, ok) : 0;
    if (!ok) return fail("Could not read source file.");
    // The target goes first only when it has records and the source has none or starts strictly
    // later; with equal first times, 1000 and 1000, the source goes first and the replacing path
    // runs.
    const bool targetFirst = nt > 0 && (ns == 0 || tFirst < sFirst);

    const uint64_t targetEnd = ht.geometry.headerLength + nt * ht.geometry.recordLength;
    // In place only when the file ends exactly after its counted records; an uncounted tail left
    // by an interrupted append fails this and sends the merge through the temporary file, which
    // copies only counted records and so drops that tail.
    if (targetFirst && ht.geometry.fileLength == targetEnd) {
        // Appending in place costs only the source's bytes. The records reach the disk
        // before the header counts them; a crash in between leaves the target holding
        // its old count and an uncounted tail, which the next merge rewrites.
        if (files_.Seek_In_File(t->get(), int64_t(targetEnd), SeekOrigin::Begin) != int64_t(targetEnd) ||
            !copyRecords(files_, source, hs, ns, t->get()) || (flushAppends_ && !files_.Flush_File(t->get())))
            return fail("Could not write target file.");
        if (!writeMergedHeader(files_, t->get(), ht.header, merged, minimum, maximum) ||
            (flushAppends_ && !files_.Flush_File(t->get())))
            return fail("Could not write target file.");
        // Without flushAppends_ the data may still sit in buffers, which the caller learns from
        // lastMergeOnDisk_.
        lastMergeOnDisk_ = flushAppends_;
        return true;
    }

    // The earlier file's header and records, then the other's records, into the
    // temporary file, which then replaces the target in one move.
    const std::string temporary = target + ".TMP";
    // When the source goes first the merged file carries the source's header fields, with count
    // and extremes then set for both.
    const FileHandle firstHandle = targetFirst ? t->get() : source;
    const HeaderRead& firstHeader = targetFirst ? ht : hs;
    const FileHandle secondHandle = targetFirst ? source : t->get();
    const HeaderRead& secondHeader = targetFirst ? hs : ht;
    std::vector<uint8_t> header;
    if (!readHeaderBytes(files_, firstHandle, firstHeader, header)) return fail("Could not read source file.");
    {
        ScopedFile out(files_, kMergeRoutine, temporary, "w+b");
        if (!out.ok()) return fail("Could not open temporary file.");
        const bool written = files_.Write_To_File(kMergeRoutine, header.data(), 1, header.size(), out.get()) &&
                             copyRecords(files_, firstHandle, firstHeader, uint64_t(firstHeader.header.count), out.get()) &&
                             copyRecords(files_, secondHandle, secondHeader, uint64_t(secondHeader.header.count), out.get()) &&
                             writeMergedHeader(files_, out.get(), firstHeader.header, merged, minimum, maximum) &&
                             files_.Flush_File(out.get());
        if (!written) {
            out.close();
            files_.Delete_File(kMergeRoutine, temporary);
            return fail("Could not write temporary file.");
        }
    }
    // The target is closed before the move so that it can be replaced.
    t.reset();
    // Waits up to ten times 100 ms while Check_File_Access gives a nonzero result for the
    // temporary file, then tries the move in any case.
    for (int check = 0; check < 10 && files_.Check_File_Access(temporary) != 0; ++check)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Only the temporary file was written on this path; it is removed when it cannot replace the
    // target.
    if (!files_.Move_File(temporary, target, kMergeRoutine, false)) {
        files_.Delete_File(kMergeRoutine, temporary);
        return fail("Could not replace target file.");
    }
    return true;
}

// Keeps the chosen name up to its first dot and takes the first file's extension: "out/day.v1.txt"
// with "x/a.LIW" gives "out/day.LIW", and "out/day" gives the same.
std::string concatenationTargetName(const std::string& chosen, const std::string& firstFile) {
    const std::string dir = directoryPart(chosen);
    const std::string name = fileNamePart(chosen);
    const auto dot = name.find('.');
    const std::string keep = dot == std::string::npos ? name + "." : name.substr(0, dot + 1);
    return dir + keep + extensionOf(firstFile);
}

std::string generateConcatenatedFile(Files& files, const std::string& target, const std::vector<std::string>& selected,
                                     const std::function<void(int)>& progress) {
    // Every result, success included, is a message in the "first line|second line|title" form.
    if (selected.size() < 2) return "You must specify at least two files|for concatenation!|Not Enough Files Selected";
    FileConcatenation concat(files);
    const int32_t code = concat.return_file_ID(selected.front());
    // All files must carry the first file's code, and that code must name a known layout.
    for (const auto& name : selected)
        if (concat.return_file_ID(name) != code) return "File types do not match!|Concatenation aborted.|File Type Mismatch";
    if (!layoutForCode(code))
        return "File type is not supported for concatenation!|File concatenation aborted.|Illegal File Type";

    std::string targetName;
    int handled = 0;
    for (const auto& name : selected) {
        // Inconsistent files are skipped but still counted for progress; the first consistent one
        // is copied as the target and each later one is merged into it.
        if (concat.check_file_for_consistency(name)) {
            if (targetName.empty()) {
                targetName = concatenationTargetName(target, name);
                if (!files.Copy_File(name, targetName, kGenerateRoutine, false))
                    return "Could not create target file.|Concatenation aborted...|File Inconsistency";
            } else if (!concat.concat_two_files(targetName, name)) {
                return concat.lastError() + "|Concatenation aborted...|File Inconsistency";
            }
        }
        if (progress) progress(++handled);
    }
    // Reporting success without having written anything would mislead.
    if (targetName.empty()) return "No consistent file selected!|Concatenation aborted...|File Inconsistency";
    return "Concatenated file successfully stored to disk!| |File Storage";
}

} // namespace kalto
