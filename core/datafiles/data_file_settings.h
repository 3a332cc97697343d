#pragma once
// The data-file settings of the data-directory dialog, as the background runs read them.
#include <string>
#include "app/host_config.h"

namespace kalto {

enum ArchiveDelay : int { kDelayNone = 0, kDelayAfterMidnight = 1, kDelayTwoDays = 2 };

struct DataFileSettings {
    std::string dataDirectory;   // ends with "/"
    bool autoStore = true;
    bool autoAscii = false;
    bool autoNetCdf = false;
    bool archiveEnabled = true;
    bool archiveDaily = true;    // lowest archive level: day (else month)
    bool autoConcat = true;
    bool deleteHourFiles = true;
    int archiveDelay = kDelayNone;
    // The radiometer's receivers are circularly polarised: chooses the column header of
    // BRT and TRK exports. Not part of the configuration file; follows the channel model.
    bool circularPolarisation = false;

    static DataFileSettings fromConfig(const HostConfig& config);
    void applyTo(HostConfig& config) const;
};

// The data directory as LBDatDir shows it: at most `limit` characters; a longer path
// keeps its tail from a "/" near the end ("/.../Measurements/Station/DATA/").
std::string shortenDirectory(const std::string& path, size_t limit = 45);

// The texts of the main window's labels LBDatDir, AutoStore, ASCIIFileLB, LBArchiveEna
// and LBArchiveDaily.
struct DataFileLabels {
    std::string dataDirectory;
    std::string autoStore;       // "YES" / "NO"
    std::string autoAscii;       // "YES" / "NO"
    std::string archiveEnabled;  // "YES" / "NO"
    std::string archiveLevel;    // "DAILY" / "MONTHLY"
};
DataFileLabels dataFileLabels(const DataFileSettings& settings);

} // namespace kalto
