#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kalto {
class Files;
}

namespace kalto::astro {

// One station of the location archive LOCATION.ARC: int32 k, then k entries of 60 bytes
// (name in 50 bytes, NUL-terminated, at most 49 characters; float32 latitude, float32
// longitude, decimal degrees north and east positive; two reserved bytes of 0).
struct LocationEntry {
    std::string name;
    float latitude = 0;
    float longitude = 0;
    bool operator==(const LocationEntry&) const = default;
};

constexpr size_t kLocationNameField = 50;
constexpr size_t kLocationEntrySize = 60;
constexpr size_t kLocationHeaderSize = 4;
constexpr const char* kLocationArchiveName = "LOCATION.ARC";
constexpr const char* kLocationTempName = "TEMP.ARC";

// The entries of an archive's bytes. A count beyond the entries the bytes hold lists only
// the complete ones; a negative count or a file shorter than its count lists none more.
std::vector<LocationEntry> parseLocationArchive(std::span<const uint8_t> bytes);
// The 60 bytes of one entry; a longer name is cut at 49 characters.
std::vector<uint8_t> encodeLocationEntry(const LocationEntry& entry);

// LOCATION.ARC in the configuration directory, read and changed through the file layer
// (failures go to its error log and give an empty list or false).
class LocationArchive {
public:
    LocationArchive(Files& files, std::string configDirectory);

    bool exists() const;
    std::vector<LocationEntry> entries() const;
    std::optional<LocationEntry> entry(int index) const;
    // Creates the archive with this one entry, or appends it and counts it.
    bool add(const LocationEntry& entry);
    bool overwrite(int index, const LocationEntry& entry);
    // Writes every other entry to TEMP.ARC beside it and puts that in the archive's place.
    bool remove(int index);

    std::string path() const { return directory_ + kLocationArchiveName; }

private:
    std::optional<std::vector<uint8_t>> readAll() const;
    bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes, const char* routine) const;

    Files& files_;
    std::string directory_;
};

} // namespace kalto::astro
