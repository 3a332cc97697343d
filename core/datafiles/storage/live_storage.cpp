#include "datafiles/storage/live_storage.h"

#include "datafiles/live/live_charts.h"

namespace kalto {

namespace {
// Receivers of a sample as the file header records them (the rings keep at most eight).
size_t receiversOf(DataFileKind kind, size_t valueCount) {
    if (kind == DataFileKind::BRT) return valueCount < 2 ? 0 : (valueCount - 2) / 2;
    if (kind == DataFileKind::HKD) return valueCount < 4 ? 0 : (valueCount - 4) / 2;
    return valueCount / (2 * kTrackSubSamples);
}
} // namespace

LiveStorage::LiveStorage(Files& files, TempDataFiles& temp, LiveCharts* charts, const Clock* clock)
    : files_(files), temp_(temp), charts_(charts), clock_(clock ? *clock : hostClock()), finisher_(files, kRoutine) {}

void LiveStorage::setSettings(const StorageSettings& settings) {
    settings_ = settings;
    temp_.setTempDirectory(settings.dirs.temp);
}

void LiveStorage::setFrequencies(std::span<const float> frequencies) {
    frequencies_.assign(frequencies.begin(), frequencies.end());
}

LiveStorage::KindState& LiveStorage::state(DataFileKind kind) {
    if (kind == DataFileKind::BRT) return brt_;
    if (kind == DataFileKind::TRK) return trk_;
    return hkd_;
}

const LiveStorage::KindState& LiveStorage::state(DataFileKind kind) const {
    return const_cast<LiveStorage*>(this)->state(kind);
}

std::vector<RescuedFile> LiveStorage::Recover_Temp_Files() {
    auto rescued = rescueTemporaryDirectory(files_, kRoutine, settings_.dirs.temp, settings_.dirs.data);
    if (stored_)
        for (const RescuedFile& r : rescued) stored_(StoredFile{r.kind, r.to, {}});
    return rescued;
}

void LiveStorage::Batch_Transferred() {
    Close_Data_Files();
    std::vector<std::string> leftOver;
    for (const RescuedFile& r :
         rescueTemporaryDirectory(files_, kRoutine, settings_.dirs.temp, settings_.dirs.data, &leftOver))
        if (stored_) stored_(StoredFile{r.kind, r.to, {}});
    // The temporary directory is emptied as a whole only when nothing in it holds samples.
    if (leftOver.empty()) temp_.Delete_All_Temp_Files();
    else deleteTempFilesWithoutData(files_, kRoutine, settings_.dirs.temp);
    for (KindState* s : {&brt_, &trk_, &hkd_}) *s = KindState{};
}

void LiveStorage::New_File_Notice(const std::string& baseName, int32_t duration) {
    baseName_ = baseName;
    duration_ = duration;
    for (KindState* s : {&brt_, &trk_, &hkd_}) s->newFileRequest = true;
}

void LiveStorage::finish(DataFileKind kind) {
    KindState& s = state(kind);
    if (!s.temporaryFile) return;
    finisher_.finish(kind, s.finalName, settings_.dirs, settings_.autoAscii, settings_.circular, stored_);
}

std::vector<float> LiveStorage::headerFrequencies(size_t n) const {
    // Without the channel model's frequencies the samples are still kept; the header
    // then lists 0 GHz for the unknown ones.
    std::vector<float> f(frequencies_.begin(), frequencies_.begin() + std::min(n, frequencies_.size()));
    f.resize(n, 0.0f);
    return f;
}

void LiveStorage::startFile(DataFileKind kind, size_t n) {
    finish(kind);
    KindState& s = state(kind);
    // A temporary file no run has finished (its flag was cleared, or its finish could
    // neither store nor park it) would be truncated by the new file: it is kept aside.
    const std::string temporary = settings_.dirs.temp + temporaryDataFileName(kind);
    const TempFileContent left = inspectTempDataFile(files_, kRoutine, temporary);
    if (left.holdsData()) finisher_.park(temporary, recoveredFileName(kind, left.firstTime), settings_.dirs, stored_);

    const std::string plain = finalDataFileName(baseName_, kind, duration_, clock_.utcNow());
    s.repeats = plain == s.plainName ? s.repeats + 1 : 0;
    s.plainName = plain;
    s.finalName = s.repeats == 0 ? plain : numberedName(plain, s.repeats);
    s.temporaryFile = true;
    s.newFileRequest = false;
    const std::vector<float> frequencies = headerFrequencies(n);
    if (kind == DataFileKind::BRT) temp_.Generate_BRT_file(frequencies);
    else if (kind == DataFileKind::TRK) temp_.Generate_TRK_File(frequencies);
    else temp_.Generate_HKD_File(frequencies);
}

void LiveStorage::Monitor_BRT(int32_t time, std::span<const float> values) {
    const bool newFile = brt_.newFileRequest;
    if (newFile) startFile(DataFileKind::BRT, receiversOf(DataFileKind::BRT, values.size()));
    temp_.Add_Sample_To_BRT_File(values, time);
    if (charts_) charts_->addBrtSample(newFile, time, values);
}

void LiveStorage::Monitor_TRK(int32_t time, std::span<const float> values, float elevation, float azimuth) {
    const bool hourReached = trk_.temporaryFile && time >= trkBoundary_;
    const bool newFile = trk_.newFileRequest || hourReached;
    if (newFile) {
        startFile(DataFileKind::TRK, receiversOf(DataFileKind::TRK, values.size()));
        trkBoundary_ = time / 3600 * 3600 + 3600;
    }
    temp_.Add_Sample_To_TRK_File(values, time, elevation, azimuth);
    if (charts_) charts_->addTrkBlock(newFile, time, values);
}

void LiveStorage::Monitor_HKD(int32_t time, std::span<const float> values) {
    const bool newFile = hkd_.newFileRequest;
    if (newFile) startFile(DataFileKind::HKD, receiversOf(DataFileKind::HKD, values.size()));
    temp_.Add_Sample_To_HKD_File(values, time);
    if (charts_) charts_->addHkdSample(newFile, time, values);
}

void LiveStorage::Close_Data_Files() {
    finisher_.retryParked(settings_.dirs, stored_);
    finish(DataFileKind::BRT);
    finish(DataFileKind::TRK);
    finish(DataFileKind::HKD);
}

} // namespace kalto
