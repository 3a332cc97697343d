#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kalto::sim {

// One entry of a directory view.
struct RemoteFileEntry {
    std::string name;
    int32_t size = 0;
    int32_t modified = 0; // radiometer time stamp
};

struct DirectoryView {
    std::string path; // "C:\KALTO_R\DATA", a drive root as "C:\"
    std::vector<std::string> directories;
    std::vector<RemoteFileEntry> files;
};

// The radiometer PC's file system, kept in a directory of this computer: drive C: is the
// sub-directory "C", drive D: the sub-directory "D". Paths arrive in the radiometer's
// form ("C:\KALTO_R\DATA\X.IWV"); anything that would leave the tree (".." or an unknown
// drive) is refused, and names are matched without regard to letter case, as on the
// radiometer PC.
class RemoteFiles {
public:
    static constexpr size_t kChunkSize = 9999500;

    explicit RemoteFiles(std::filesystem::path root);

    const std::vector<std::string>& drives() const { return drives_; }
    std::string homeDirectory() const { return "C:\\KALTO_R"; }
    // Creates the radiometer's own directories and, when its data directory is new, three
    // hourly water vapour (IWV) and liquid water (LIW) files ending at `now`; `waterAt`
    // gives the integrated water vapour (kg/m2) and liquid water path (g/m2) at a time.
    void seed(double now, const std::function<std::pair<double, double>(double)>& waterAt);

    std::optional<std::filesystem::path> resolve(const std::string& remote) const;
    std::string remoteName(const std::filesystem::path& local) const;

    DirectoryView viewOfDrive(int driveIndex);
    DirectoryView changeDirectory(const std::string& remote);
    // Full remote paths of the files of a directory (and of its sub-directories).
    std::vector<std::string> listFiles(const std::string& remote, bool recursive) const;

    bool writeFile(const std::string& remote, const std::vector<uint8_t>& data, bool append);
    // The first chunk of a file for `client`, then (next = true) the chunk after the last one.
    std::vector<uint8_t> readChunk(uint32_t client, const std::string& remote, bool next);
    bool deleteFile(const std::string& remote);
    bool rename(const std::string& from, const std::string& to);
    bool addDirectory(const std::string& parent, const std::string& name);
    bool deleteDirectory(const std::string& remote);

    // A hostile radiometer PC, for testing the host's defences: its directory views and
    // listings also name files outside the shown directory ("..", other drives, "/"), and
    // it serves bytes for those names. Its own drives stay untouched all the same.
    void setHostileNames(bool on) { hostile_ = on; }
    bool hostileNames() const { return hostile_; }

private:
    DirectoryView view(const std::filesystem::path& dir) const;
    std::optional<std::filesystem::path> resolveDrive(const std::string& drive) const;

    std::filesystem::path root_;
    std::vector<std::string> drives_{"C:\\", "D:\\"};
    std::vector<std::string> currentDirectory_; // per drive, remote form
    std::map<std::pair<uint32_t, std::string>, uint64_t> readOffsets_;
    bool hostile_ = false;
};

} // namespace kalto::sim
