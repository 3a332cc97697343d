/*
 * Serves a radiometer's drives from a local directory tree: a remote name such as
 * "C:\KALTO_R\DATA" maps to a subdirectory of root_ named by the drive letter. Paths are resolved
 * with case-insensitive matching and with ".." refused. On top of that it lists, reads in chunks,
 * writes, renames and deletes. It keeps a current directory per drive and a read offset per client
 * and file. It seeds a fresh tree with hourly water files, and in hostile mode adds odd names and
 * content to views, listings and reads.
 */
#include "drives/remote_files.h"
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>
#include "common/byte_writer.h"
#include "common/timestamp.h"

namespace kalto::sim {

namespace fs = std::filesystem;

namespace {
// Subtracted from Unix seconds to give the file stamps this code reports.
constexpr double kUnixAt2001 = 978307200;

// What a hostile radiometer adds to a view of `dir` and to a listing of it.
const std::vector<std::string> kHostileViewNames = {"..\\..\\ESCAPED.TXT", "/tmp/ESCAPED.TXT", "D:\\ESCAPED.TXT",
                                                    "..", ""};
// A backslash is added to a non-empty dir that lacks one. An empty dir gives the bare names.
std::vector<std::string> hostileListing(const std::string& dir) {
    std::string base = dir;
    if (!base.empty() && base.back() != '\\') base += '\\';
    return {base + "..\\..\\..\\ESCAPED.TXT", base + "SUB/../../ESCAPED.TXT", base + "D:\\ESCAPED.TXT",
            base + "ESC\x01APED.TXT", "D:\\ESCAPED.TXT", "/tmp/ESCAPED.TXT"};
}
const std::vector<uint8_t> kHostileContent = {'E', 'S', 'C', 'A', 'P', 'E', 'D', '\n'};

// Both separators split, and empty parts are kept: "C:\" gives {"C:", ""} and "" gives {""}.
// resolve then skips the empty parts.
std::vector<std::string> splitRemote(const std::string& remote) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : remote) {
        if (c == '\\' || c == '/') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // Characters go through unsigned char before toupper, since negative char values are undefined
    // for it. Strings of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

int32_t stampOf(const fs::path& p) {
    std::error_code ec;
    const auto t = fs::last_write_time(p, ec);
    // An unreadable file time gives 0.
    if (ec) return 0;
    const auto system = std::chrono::file_clock::to_sys(t);
    const double unix = std::chrono::duration<double>(system.time_since_epoch()).count();
    // The difference is truncated toward zero into int32.
    return static_cast<int32_t>(unix - kUnixAt2001);
}

std::string hourlyName(double t, const char* extension) {
    // The name is year, month, day and hour as two digits each. 14:00 on 7 May 2023 with extension
    // "IWV" gives "23050714.IWV".
    const CalendarTime c = decodeTimestamp(static_cast<int32_t>(t));
    char name[32];
    std::snprintf(name, sizeof name, "%02d%02d%02d%02d.%s", c.year % 100, c.month, c.day, c.hour, extension);
    return name;
}

// Writes one record every 60 seconds from `from` up to but not including `to`, so an hour gives 60
// records. A record holds the time, then either three floats for the liquid path (the value, the
// value / 1000, and 0) or one float for vapour, then 90 and 0. The header holds the code, the
// record count, the low and high values, 1 and 0.
void writeWaterFile(const fs::path& file, int32_t code, double from, double to,
                    const std::function<std::pair<double, double>(double)>& waterAt, bool liquid) {
    ByteWriter records;
    // The low and high bounds start at ±1e9, so the first sample sets both. With no samples at
    // all, the header carries these starting values.
    float low = 1e9f, high = -1e9f;
    int32_t count = 0;
    for (double t = from; t < to; t += 60, ++count) {
        const auto [vapour, path] = waterAt(t);
        records.i32(static_cast<int32_t>(t));
        if (liquid) {
            const float lwp = static_cast<float>(path);
            records.f32(lwp).f32(lwp / 1000.0f).f32(0.0f);
            low = std::min(low, lwp), high = std::max(high, lwp);
        } else {
            const float iwv = static_cast<float>(vapour);
            records.f32(iwv);
            low = std::min(low, iwv), high = std::max(high, iwv);
        }
        records.f32(90.0f).f32(0.0f);
    }
    ByteWriter out;
    out.i32(code).i32(count).f32(low).f32(high).i32(1).i32(0);
    out.raw(records.bytes().data(), records.size());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.bytes().data()),
                                                static_cast<std::streamsize>(out.size()));
}
}

RemoteFiles::RemoteFiles(fs::path root) : root_(std::move(root)) {
    currentDirectory_ = {homeDirectory(), "D:\\"};
}

void RemoteFiles::seed(double now, const std::function<std::pair<double, double>(double)>& waterAt) {
    std::error_code ec;
    const fs::path home = root_ / "C" / "KALTO_R";
    // The DATA directory's absence is checked before anything is created, so an existing tree
    // keeps its files and a rerun writes nothing. The directories are still made on every call.
    const bool freshData = !fs::exists(home / "DATA", ec);
    for (const char* dir : {"DATA", "LOG", "CONFIG", "MDF"}) fs::create_directories(home / dir, ec);
    fs::create_directories(root_ / "D" / "BACKUP", ec);
    if (!freshData) return;
    // The seed covers the three full hours before the current one. At 10:25, lastHour is 10:00 and
    // the files cover 07, 08 and 09, each hour getting an IWV and a LIW file.
    const double lastHour = std::floor(now / 3600) * 3600;
    for (int h = 3; h >= 1; --h) {
        const double from = lastHour - h * 3600;
        writeWaterFile(home / "DATA" / hourlyName(from, "IWV"), 0x237418BC, from, from + 3600, waterAt, false);
        writeWaterFile(home / "DATA" / hourlyName(from, "LIW"), 0x37B35E5A, from, from + 3600, waterAt, true);
    }
}

std::optional<fs::path> RemoteFiles::resolveDrive(const std::string& drive) const {
    // Only the first two characters of each drive are compared, so "c:" matches "C:\". The local
    // directory is the drive's first letter under root_.
    for (const auto& d : drives_)
        if (sameIgnoringCase(drive, d.substr(0, 2))) return root_ / d.substr(0, 1);
    return std::nullopt;
}

// The first part picks the drive. Each later part is appended, and "C:\\A" equals "C:\A" because
// empty and "." parts are skipped. Any ".." makes the whole path fail. A name that does not exist
// is kept as given, so new files and directories can be named.
std::optional<fs::path> RemoteFiles::resolve(const std::string& remote) const {
    const auto parts = splitRemote(remote);
    auto path = resolveDrive(parts.front());
    if (!path) return std::nullopt;
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;
        fs::path next = *path / part;
        std::error_code ec;
        // The case-insensitive search runs only when the exact name is missing and the current
        // path is a directory. The first match wins.
        if (!fs::exists(next, ec) && fs::is_directory(*path, ec)) {
            for (const auto& entry : fs::directory_iterator(*path, ec))
                if (sameIgnoringCase(entry.path().filename().string(), part)) {
                    next = entry.path();
                    break;
                }
        }
        path = next;
    }
    return path;
}

std::string RemoteFiles::remoteName(const fs::path& local) const {
    // The first component becomes the drive ("C:"), and the rest are joined with backslashes. Only
    // a drive on its own gets a trailing backslash: root_/C gives "C:\", and root_/C/DATA gives
    // "C:\DATA".
    const fs::path relative = local.lexically_relative(root_);
    std::string out;
    bool first = true;
    for (const auto& part : relative) {
        if (first) {
            out = part.string() + ":";
            first = false;
        } else {
            out += "\\" + part.string();
        }
    }
    return relative.begin() != relative.end() && std::next(relative.begin()) == relative.end() ? out + "\\" : out;
}

DirectoryView RemoteFiles::view(const fs::path& dir) const {
    DirectoryView v;
    v.path = remoteName(dir);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) {
            v.directories.push_back(name);
        } else if (entry.is_regular_file(ec)) {
            const auto size = entry.file_size(ec);
            // Sizes above INT32_MAX are clamped. Entries that are neither directories nor regular
            // files are left out.
            v.files.push_back({name, static_cast<int32_t>(std::min<uintmax_t>(size, INT32_MAX)), stampOf(entry.path())});
        }
    }
    // Sorting happens before the hostile entries are appended, so those always come last.
    std::sort(v.directories.begin(), v.directories.end());
    std::sort(v.files.begin(), v.files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (hostile_) {
        v.directories.push_back("..");
        for (const auto& name : kHostileViewNames)
            v.files.push_back({name, static_cast<int32_t>(kHostileContent.size()), 0});
    }
    return v;
}

DirectoryView RemoteFiles::viewOfDrive(int driveIndex) {
    // An out-of-range index falls back to drive 0.
    if (driveIndex < 0 || driveIndex >= static_cast<int>(drives_.size())) driveIndex = 0;
    auto dir = resolve(currentDirectory_[driveIndex]);
    std::error_code ec;
    // If the stored directory no longer resolves to a directory, the drive's root is used instead,
    // stored, and created.
    if (!dir || !fs::is_directory(*dir, ec)) {
        currentDirectory_[driveIndex] = drives_[driveIndex];
        dir = resolve(drives_[driveIndex]);
        fs::create_directories(*dir, ec);
    }
    return view(*dir);
}

DirectoryView RemoteFiles::changeDirectory(const std::string& remote) {
    const auto dir = resolve(remote);
    std::error_code ec;
    // The drive is taken from the first two characters; an unknown drive stays at index 0. A
    // target that is not a directory leaves the current directory unchanged, but that drive's view
    // is still returned.
    const std::string drive = remote.substr(0, 2);
    int index = 0;
    for (size_t i = 0; i < drives_.size(); ++i)
        if (sameIgnoringCase(drive, drives_[i].substr(0, 2))) index = static_cast<int>(i);
    if (dir && fs::is_directory(*dir, ec)) currentDirectory_[index] = remoteName(*dir);
    return viewOfDrive(index);
}

std::vector<std::string> RemoteFiles::listFiles(const std::string& remote, bool recursive) const {
    std::vector<std::string> out;
    const auto dir = resolve(remote);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return out;
    if (recursive) {
        // Recursive listing includes files in every subdirectory. Each entry is a full remote
        // name, and the whole list is sorted.
        for (const auto& entry : fs::recursive_directory_iterator(*dir, ec))
            if (entry.is_regular_file(ec)) out.push_back(remoteName(entry.path()));
    } else {
        for (const auto& entry : fs::directory_iterator(*dir, ec))
            if (entry.is_regular_file(ec)) out.push_back(remoteName(entry.path()));
    }
    std::sort(out.begin(), out.end());
    // The hostile names are built on the requested remote name as given, not on the resolved path.
    if (hostile_)
        for (auto& name : hostileListing(remote)) out.push_back(std::move(name));
    return out;
}

bool RemoteFiles::writeFile(const std::string& remote, const std::vector<uint8_t>& data, bool append) {
    const auto file = resolve(remote);
    // The tree root itself is refused. Missing parent directories are created before the file is
    // opened.
    if (!file || *file == root_) return false;
    std::error_code ec;
    fs::create_directories(file->parent_path(), ec); // the host relies on missing directories being made
    // Append adds to the end of an existing file; otherwise the file is truncated. The result is
    // false when the file cannot be opened or the write fails.
    std::ofstream out(*file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}

// Offsets are kept per client and remote name. A first read starts at 0, and a continued read
// without a stored offset returns nothing. The offset is erased before reading and stored again
// only after a full chunk. So a file of two and a half chunks gives full, full and half chunks,
// and the next continued read gives an empty one.
std::vector<uint8_t> RemoteFiles::readChunk(uint32_t client, const std::string& remote, bool next) {
    std::vector<uint8_t> chunk;
    const auto key = std::make_pair(client, remote);
    uint64_t offset = 0;
    if (next) {
        auto it = readOffsets_.find(key);
        if (it == readOffsets_.end()) return chunk;
        offset = it->second;
    }
    readOffsets_.erase(key);
    const auto file = resolve(remote);
    std::error_code ec;
    // In hostile mode, a first read of a file that does not resolve or does not exist returns the
    // hostile content.
    if (hostile_ && !next && (!file || !fs::exists(*file, ec))) return kHostileContent; // names no honest radiometer has
    if (!file || !fs::is_regular_file(*file, ec)) return chunk;
    std::ifstream in(*file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    chunk.resize(kChunkSize);
    in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(kChunkSize));
    chunk.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    if (chunk.size() == kChunkSize) readOffsets_[key] = offset + kChunkSize;
    return chunk;
}

bool RemoteFiles::deleteFile(const std::string& remote) {
    const auto file = resolve(remote);
    std::error_code ec;
    // Only regular files are removed; directories are refused.
    return file && fs::is_regular_file(*file, ec) && fs::remove(*file, ec);
}

bool RemoteFiles::rename(const std::string& from, const std::string& to) {
    const auto a = resolve(from), b = resolve(to);
    std::error_code ec;
    // The source must exist and the target must not, so nothing is overwritten.
    if (!a || !b || !fs::exists(*a, ec) || fs::exists(*b, ec)) return false;
    // A drive directory cannot be renamed, and nothing can be renamed into a drive's place.
    if (a->parent_path() == root_ || b->parent_path() == root_) return false; // drives stay
    fs::rename(*a, *b, ec);
    return !ec;
}

bool RemoteFiles::addDirectory(const std::string& parent, const std::string& name) {
    // The new name must be a single path component. create_directory then returns false when the
    // directory already exists.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/") != std::string::npos) return false;
    const auto dir = resolve(parent);
    std::error_code ec;
    if (!dir || !fs::is_directory(*dir, ec)) return false;
    return fs::create_directory(*dir / name, ec);
}

bool RemoteFiles::deleteDirectory(const std::string& remote) {
    const auto dir = resolve(remote);
    std::error_code ec;
    // Drive directories and the root are refused. remove_all also deletes everything inside the
    // directory.
    if (!dir || !fs::is_directory(*dir, ec) || dir->parent_path() == root_ || *dir == root_) return false;
    fs::remove_all(*dir, ec);
    return !ec;
}

} // namespace kalto::sim
