#pragma once
// The temporary BRT, TRK and HKD files that live samples are appended to ("TMP.BRT",
// "TMP.TRK", "TMP.HKD" in the program's temporary directory). No handle stays open
// between samples, so other programs can read the files while a measurement runs.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>
#include "datafiles/file_layouts.h"
#include "fileio/files.h"

namespace kalto {

struct Extremes {
    float minimum = kFreshMinimum;
    float maximum = kFreshMaximum;
};

class TempDataFiles {
public:
    // tempDirectory ends with "/".
    TempDataFiles(Files& files, std::string tempDirectory);

    void setTempDirectory(std::string tempDirectory);
    std::string tempDirectory() const;
    std::string pathOf(DataFileKind kind) const; // TEMP/TMP.BRT ...

    // Create or truncate the file and write the empty header for these frequencies
    // (the channel model's at this moment); BRT and TRK reset their running extremes.
    void Generate_BRT_file(std::span<const float> frequencies);
    void Generate_TRK_File(std::span<const float> frequencies);
    void Generate_HKD_File(std::span<const float> frequencies);

    // values: BRT 2n temperatures then elevation and azimuth; TRK 200n values; HKD 2n + 4
    // values. The record is written before the header counts it. A value list
    // of the wrong length, a file that cannot be opened or whose count cannot be read
    // leaves the file as it was and gives false (the layer has logged the cause).
    bool Add_Sample_To_BRT_File(std::span<const float> values, int32_t time);
    bool Add_Sample_To_TRK_File(std::span<const float> values, int32_t time, float elevation, float azimuth);
    bool Add_Sample_To_HKD_File(std::span<const float> values, int32_t time);

    // Deletes every file in the temporary directory whose name does not begin with ".".
    void Delete_All_Temp_Files();

    Extremes extremes(DataFileKind kind) const; // BRT or TRK

private:
    struct KindState {
        std::vector<float> frequencies;
        bool known = false; // created (or adopted from the file) in this run
        Extremes extremes;
    };
    KindState& state(DataFileKind kind);
    void generate(DataFileKind kind, std::span<const float> frequencies);
    // angles: elevation and azimuth of a TRK block, empty for the other kinds.
    bool append(DataFileKind kind, int32_t time, std::span<const float> angles, std::span<const float> values);

    Files& files_;
    mutable std::mutex mutex_;
    std::string tempDirectory_;
    KindState brt_, trk_, hkd_;
};

} // namespace kalto
