/*
 * Keeps a list of named locations in a binary file: a 32-bit entry count followed by fixed-size
 * records, each holding a name field, latitude, longitude and two zero bytes. LocationArchive
 * keeps no copy in memory: each read or change reads and parses the whole file again, changes the
 * list and writes all of it back with the count recomputed from the list. Deletion writes to a
 * temporary file in the configuration directory and moves it over the archive, while add and
 * overwrite rewrite the archive in place.
 */
#include "positioner/astronomy/location_archive.h"
#include <algorithm>
#include "common/byte_reader.h"
#include "common/byte_writer.h"
#include "fileio/files.h"

namespace kalto::astro {

namespace {
constexpr const char* kLoadRoutine = "AziAdjust --> TAzimuthAdjustment::Load_Location_Archive";
constexpr const char* kAddRoutine = "AziAdjust --> TAzimuthAdjustment::AddToArchiveButClick";
constexpr const char* kOverwriteRoutine = "AziAdjust --> TAzimuthAdjustment::OverwriteEntryButClick";
constexpr const char* kDeleteRoutine = "AziAdjust --> TAzimuthAdjustment::DelFromArchiveButClick";
// Names are cut to one character less than their field.
constexpr size_t kNameLength = kLocationNameField - 1;

int32_t countOf(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    // A file too short for the count reads as count 0, which parses to no entries.
    return r.i32().value_or(0);
}

std::vector<uint8_t> withCount(int32_t count, const std::vector<LocationEntry>& entries) {
    ByteWriter w;
    w.i32(count);
    for (const auto& e : entries) w.raw(encodeLocationEntry(e).data(), kLocationEntrySize);
    return w.take();
}
} // namespace

std::vector<LocationEntry> parseLocationArchive(std::span<const uint8_t> bytes) {
    const int32_t count = countOf(bytes);
    std::vector<LocationEntry> entries;
    // The number of entries taken is the smaller of the stored count and the complete records
    // present. Example: count 5 with three complete records and a partial one yields three.
    if (count <= 0 || bytes.size() < kLocationHeaderSize) return entries;
    const size_t present = (bytes.size() - kLocationHeaderSize) / kLocationEntrySize;
    const size_t listed = std::min(static_cast<size_t>(count), present);
    entries.reserve(listed);
    ByteReader r(bytes.subspan(kLocationHeaderSize));
    for (size_t j = 0; j < listed; ++j) {
        LocationEntry e;
        std::string name = r.fixedText(kLocationNameField).value_or("");
        e.name = name.substr(0, kNameLength);
        e.latitude = r.f32().value_or(0);
        e.longitude = r.f32().value_or(0);
        // Skips the two bytes that end each record, which encodeLocationEntry writes as zero.
        r.skip(2);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<uint8_t> encodeLocationEntry(const LocationEntry& entry) {
    ByteWriter w;
    w.fixedText(entry.name.substr(0, kNameLength), kLocationNameField).f32(entry.latitude).f32(entry.longitude).u16(0);
    return w.take();
}

LocationArchive::LocationArchive(Files& files, std::string configDirectory)
    : files_(files), directory_(std::move(configDirectory)) {}

bool LocationArchive::exists() const { return files_.File_Exists(kLoadRoutine, path()); }

std::optional<std::vector<uint8_t>> LocationArchive::readAll() const {
    if (!exists()) return std::nullopt;
    const FileHandle h = files_.Open_File(kLoadRoutine, path(), "rb");
    if (h == kInvalidHandle) return std::nullopt;
    const int64_t length = files_.Get_File_Length(h);
    // A negative length is taken as an empty file.
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(length, 0)));
    size_t got = 0;
    if (!bytes.empty()) files_.Read_From_File(kLoadRoutine, bytes.data(), 1, bytes.size(), h, &got);
    files_.Close_File(h);
    // A short read shrinks the buffer, and parsing then keeps only complete records.
    bytes.resize(got);
    return bytes;
}

bool LocationArchive::writeAll(const std::string& target, const std::vector<uint8_t>& bytes,
                               const char* routine) const {
    const FileHandle h = files_.Open_File(routine, target, "w+b");
    if (h == kInvalidHandle) return false;
    const bool written = files_.Write_To_File(routine, bytes.data(), 1, bytes.size(), h);
    // The handle is closed even after a failed write, and a failed close also reports failure.
    return files_.Close_File(h) && written;
}

std::vector<LocationEntry> LocationArchive::entries() const {
    const auto bytes = readAll();
    return bytes ? parseLocationArchive(*bytes) : std::vector<LocationEntry>{};
}

std::optional<LocationEntry> LocationArchive::entry(int index) const {
    const auto all = entries();
    if (index < 0 || index >= static_cast<int>(all.size())) return std::nullopt;
    return all[index];
}

bool LocationArchive::add(const LocationEntry& entry) {
    auto all = entries();
    all.push_back(entry);
    // With no archive yet, entries() is empty and a new file with one record is written.
    return writeAll(path(), withCount(static_cast<int32_t>(all.size()), all), kAddRoutine);
}

bool LocationArchive::overwrite(int index, const LocationEntry& entry) {
    auto all = entries();
    if (index < 0 || index >= static_cast<int>(all.size())) return false;
    all[index] = entry;
    // Rewriting also corrects a stored count that disagreed with the records present.
    return writeAll(path(), withCount(static_cast<int32_t>(all.size()), all), kOverwriteRoutine);
}

bool LocationArchive::remove(int index) {
    auto all = entries();
    if (index < 0 || index >= static_cast<int>(all.size())) return false;
    all.erase(all.begin() + index);
    const std::string temp = directory_ + kLocationTempName;
    // When the temporary write fails, the archive itself is left as it was.
    if (!writeAll(temp, withCount(static_cast<int32_t>(all.size()), all), kDeleteRoutine)) return false;
    return files_.Move_File(temp, path(), kDeleteRoutine, false);
}

} // namespace kalto::astro
