/*
 * Converts between the host configuration's flags and the dialog's settings, and builds the main
 * window's label texts from them; fromConfig takes any nonzero flag as set, so a round trip
 * through applyTo writes back only 0 or 1, and circularPolarisation is neither read nor written
 * here.
 */
#include "datafiles/data_file_settings.h"

namespace kalto {

DataFileSettings DataFileSettings::fromConfig(const HostConfig& c) {
    DataFileSettings s;
    s.dataDirectory = c.dataDirectory;
    s.autoStore = c.autoStore != 0;
    s.autoAscii = c.autoAscii != 0;
    s.autoNetCdf = c.autoNetCdf != 0;
    s.archiveEnabled = c.autoArchive != 0;
    s.archiveDaily = c.archiveDaily != 0;
    s.autoConcat = c.autoConcat != 0;
    s.deleteHourFiles = c.deleteHourFiles != 0;
    s.archiveDelay = c.archiveDelay;
    return s;
}

void DataFileSettings::applyTo(HostConfig& c) const {
    c.dataDirectory = dataDirectory;
    c.autoStore = autoStore;
    c.autoAscii = autoAscii;
    c.autoNetCdf = autoNetCdf;
    c.autoArchive = archiveEnabled;
    c.archiveDaily = archiveDaily;
    c.autoConcat = autoConcat;
    c.deleteHourFiles = deleteHourFiles;
    c.archiveDelay = archiveDelay;
}

std::string shortenDirectory(const std::string& path, size_t limit) {
    // A path within the limit comes back whole, and so does any path when the limit is under 8,
    // even if it is longer.
    if (path.size() <= limit || limit < 8) return path;
    // Look at limit - 6 characters from the second-to-last one backwards and cut at
    // the leftmost "/" among them.
    const size_t last = path.size() - 2;
    // The window is the limit - 6 characters ending just before the final character; e.g.
    // "/aa/bbbb/cc/dd/" with limit 10 gives first 10 and last 13, cut 11, result "/.../dd/".
    // Without a "/" in the window, "/.../" is put in front of the cut, and the result never
    // exceeds the limit.
    const size_t first = last + 1 - (limit - 6);
    size_t cut = first;
    for (size_t i = first; i <= last; ++i)
        if (path[i] == '/') {
            cut = i;
            break;
        }
    return "/..." + std::string(path[cut] == '/' ? "" : "/") + path.substr(cut);
}

DataFileLabels dataFileLabels(const DataFileSettings& s) {
    auto yesNo = [](bool b) { return std::string(b ? "YES" : "NO"); };
    return {shortenDirectory(s.dataDirectory), yesNo(s.autoStore), yesNo(s.autoAscii), yesNo(s.archiveEnabled),
            s.archiveDaily ? "DAILY" : "MONTHLY"};
}

} // namespace kalto
