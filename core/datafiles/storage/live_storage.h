#pragma once
// The file side of the live measurement data: every BRT sample, TRK block and HKD sample
// is appended to its temporary file and handed to the live history rings; a new-file
// notice, the hourly TRK rollover and the end of the measurement finish the temporary
// files into the data directory under their final names.
//
// A sample never waits for a notice: one that finds no file of its kind open begins one
// (named after the last notice, or "RESUMED_..." when none named it). A sample the disk
// refuses is kept in memory and written, in order, as soon as the disk takes it again.
//
// One thread at a time calls it (the measurement session's disk worker), so the
// storage keeps no lock of its own.
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>
#include "common/clock.h"
#include "datafiles/storage/data_file_finisher.h"
#include "datafiles/storage/data_file_names.h"
#include "datafiles/storage/temp_file_rescue.h"
#include "datafiles/temp_data_files.h"

namespace kalto {

class LiveCharts;

// A stored sample on its way to the live charts. newFile: it begins a new file.
struct ChartSample {
    DataFileKind kind = DataFileKind::Unknown;
    bool newFile = false;
    int32_t time = 0;
    std::vector<float> values;
};
using ChartFeed = std::function<void(ChartSample&&)>;

// Operator messages of the storage ("first line|second line|title"): they reach the
// operator even when the file-access log cannot be written.
using StorageErrorListener = std::function<void(const std::string& message)>;

struct StorageSettings {
    StorageDirectories dirs;
    bool autoAscii = false; // ASCII copies of every finished file
    bool circular = false;  // the receivers are circularly polarised (ASCII column headers)
};

class LiveStorage {
public:
    // charts: the rings fed after each append, on the calling thread (nullptr: none, or a
    // feed set with setChartFeed). clock: the host UTC clock the time-stamp suffixes are
    // read from (nullptr: hostClock()).
    LiveStorage(Files& files, TempDataFiles& temp, LiveCharts* charts = nullptr, const Clock* clock = nullptr);

    void setSettings(const StorageSettings& settings);
    const StorageSettings& settings() const { return settings_; }
    // The channel model's frequencies, written into the header of each new file.
    void setFrequencies(std::span<const float> frequencies);
    void setStoredListener(StoredListener listener) { stored_ = std::move(listener); }
    void setErrorListener(StorageErrorListener listener) { error_ = std::move(listener); }
    void setChartFeed(ChartFeed feed) { chartFeed_ = std::move(feed); }

    // Start-up, before any measurement data is handled: temporary data files that still
    // hold samples go to the data directory (see rescueTemporaryDirectory).
    std::vector<RescuedFile> Recover_Temp_Files();

    // A measurement batch was transferred: files still pending are finished, any other
    // samples in the temporary directory rescued, then the temporary directory is
    // emptied of everything that holds no data, and the temporary-file flags cleared.
    void Batch_Transferred();

    // The reply announced new data files: all three kinds begin a new file with their
    // next sample. duration -1: unlimited (no time-stamp suffix).
    void New_File_Notice(const std::string& baseName, int32_t duration);

    // values: 2n temperatures, elevation, azimuth.
    void Monitor_BRT(int32_t time, std::span<const float> values);
    // values: 100 sub-samples of 2n temperatures (kelvin).
    void Monitor_TRK(int32_t time, std::span<const float> values, float elevation, float azimuth);
    // values: the 2n + 4 housekeeping values.
    void Monitor_HKD(int32_t time, std::span<const float> values);

    // The measurement ended: finishes BRT, TRK and HKD in that order, each under its
    // current final name and only when its temporary file exists, and forgets the base
    // name of the last notice.
    void Close_Data_Files();

    std::string currentFinalName(DataFileKind kind) const { return state(kind).finalName; }
    bool temporaryFileFlag(DataFileKind kind) const { return state(kind).temporaryFile; }
    bool newFileRequested(DataFileKind kind) const { return state(kind).newFileRequest; }
    // A temporary file of this kind was begun and is not finished yet.
    bool fileOpen(DataFileKind kind) const { return state(kind).open; }
    // Samples the disk refused, waiting in memory to be written.
    size_t waitingSamples(DataFileKind kind) const { return state(kind).waiting.size(); }
    std::string baseName() const { return baseName_; }
    int32_t duration() const { return duration_; }
    // The first full hour after the first block of the current TRK file.
    int32_t trkHourBoundary() const { return trkBoundary_; }

    static constexpr const char* kRoutine = "KALTO_Main --> TForm1::Monitor_Data";
    // Samples kept in memory per kind while the disk refuses them (a day of 1 s samples).
    static constexpr size_t kMaxWaitingSamples = 86'400;

private:
    struct Sample {
        int32_t time = 0;
        std::vector<float> values;
        float elevation = 0, azimuth = 0; // TRK only
    };
    struct KindState {
        std::string finalName;
        // The name the last file would have had without a number, and how many files in a
        // row had it: an hourly TRK rollover of an unlimited measurement, or two files begun
        // within one second, would otherwise be stored over the file just finished.
        std::string plainName;
        int repeats = 0;
        bool temporaryFile = false;
        bool newFileRequest = false;
        bool open = false;          // begun and not finished
        bool headerWritten = false; // the temporary file was created with its header
        size_t receivers = 0;       // of the file begun
        std::deque<Sample> waiting; // refused by the disk, in sample order
        size_t lost = 0;            // dropped beyond kMaxWaitingSamples since the last report
        bool failing = false;       // the operator was told the disk refuses samples
    };
    KindState& state(DataFileKind kind);
    const KindState& state(DataFileKind kind) const;

    void finish(DataFileKind kind);
    // Finishes the current file of `kind` and starts a new temporary one for samples of
    // n receivers, first sample at `time`.
    void startFile(DataFileKind kind, size_t n, int32_t time);
    bool createTemporaryFile(DataFileKind kind, size_t n);
    std::vector<float> headerFrequencies(size_t n) const;
    // Queues `sample` behind the waiting ones and writes them, in order; what the disk
    // refuses waits.
    void store(DataFileKind kind, Sample&& sample);
    void writeWaiting(DataFileKind kind);
    bool append(DataFileKind kind, const Sample& sample);
    void feedCharts(DataFileKind kind, bool newFile, int32_t time, std::span<const float> values);
    void report(const std::string& message) const;

    Files& files_;
    TempDataFiles& temp_;
    LiveCharts* charts_;
    const Clock& clock_;
    DataFileFinisher finisher_;
    StorageSettings settings_;
    StoredListener stored_;
    StorageErrorListener error_;
    ChartFeed chartFeed_;
    std::vector<float> frequencies_;

    std::string baseName_;
    int32_t duration_ = kUnlimitedDuration;
    KindState brt_, trk_, hkd_;
    int32_t trkBoundary_ = 0;
};

} // namespace kalto
