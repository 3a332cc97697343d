/*
 * Keeps one state per kind (BRT, TRK, HKD) and routes each incoming sample through it. A sample
 * that needs a new file finishes the previous one, parks any leftover temporary file, picks a
 * final name and creates the temporary file. Each sample is then queued, written in order through
 * TempDataFiles and handed to the charts. Writes the disk refuses stay queued, up to
 * kMaxWaitingSamples, and are retried with the next sample and at finish. Close_Data_Files and
 * Batch_Transferred end a measurement; Batch_Transferred also rescues and cleans the temporary
 * directory and resets every state.
 */
#include "datafiles/storage/live_storage.h"

#include "common/cformat.h"
#include "datafiles/live/live_charts.h"

namespace kalto {

namespace {
// Receivers of a sample as the file header records them (the rings keep at most eight).
size_t receiversOf(DataFileKind kind, size_t valueCount) {
    // Dereferenced without a check; only the three sample kinds reach it.
    return frequenciesOfSampleValues(*layoutForKind(kind), valueCount);
}
} // namespace

LiveStorage::LiveStorage(Files& files, TempDataFiles& temp, LiveCharts* charts, const Clock* clock)
    : files_(files), temp_(temp), charts_(charts), clock_(clock ? *clock : hostClock()), finisher_(files, kRoutine) {}

void LiveStorage::setSettings(const StorageSettings& settings) {
    settings_ = settings;
    // TempDataFiles writes into the same temporary directory that finishing and rescue read.
    temp_.setTempDirectory(settings.dirs.temp);
}

void LiveStorage::setFrequencies(std::span<const float> frequencies) {
    frequencies_.assign(frequencies.begin(), frequencies.end());
}

LiveStorage::KindState& LiveStorage::state(DataFileKind kind) {
    if (kind == DataFileKind::BRT) return brt_;
    if (kind == DataFileKind::TRK) return trk_;
    // Every kind other than BRT and TRK maps to the HKD state.
    return hkd_;
}

const LiveStorage::KindState& LiveStorage::state(DataFileKind kind) const {
    return const_cast<LiveStorage*>(this)->state(kind);
}

void LiveStorage::report(const std::string& message) const {
    if (error_) error_(message);
}

std::vector<RescuedFile> LiveStorage::Recover_Temp_Files() {
    auto rescued = rescueTemporaryDirectory(files_, kRoutine, settings_.dirs.temp, settings_.dirs.data);
    // Each rescued file reaches the listener marked as recovered.
    if (stored_)
        for (const RescuedFile& r : rescued) stored_(StoredFile{r.kind, r.to, {}, true});
    return rescued;
}

void LiveStorage::Batch_Transferred() {
    Close_Data_Files();
    std::vector<std::string> leftOver;
    for (const RescuedFile& r :
         rescueTemporaryDirectory(files_, kRoutine, settings_.dirs.temp, settings_.dirs.data, &leftOver))
        if (stored_) stored_(StoredFile{r.kind, r.to, {}, true});
    // The temporary directory is emptied as a whole only when nothing in it holds samples.
    if (leftOver.empty()) temp_.Delete_All_Temp_Files();
    else deleteTempFilesWithoutData(files_, kRoutine, settings_.dirs.temp);
    // Clears the flags, repeat counts and any samples still waiting for every kind.
    for (KindState* s : {&brt_, &trk_, &hkd_}) *s = KindState{};
}

void LiveStorage::New_File_Notice(const std::string& baseName, int32_t duration) {
    baseName_ = baseName;
    duration_ = duration;
    // Only flags are set: each kind finishes its file and begins the new one when its next sample
    // arrives.
    for (KindState* s : {&brt_, &trk_, &hkd_}) s->newFileRequest = true;
}

void LiveStorage::finish(DataFileKind kind) {
    KindState& s = state(kind);
    // A kind that never began a file has nothing to finish.
    if (!s.temporaryFile) return;
    // Samples still waiting get one more chance to reach the file they belong to.
    if (s.open && !s.waiting.empty()) writeWaiting(kind);
    if (!s.waiting.empty()) {
        report(cformat("%zu %s samples could not be written before their file was finished.|"
                       "See 'FileAccessErrors.LOG' file!|Storage Error",
                       s.waiting.size(), kindName(kind)));
        // Samples still refused are dropped after the report, since their file is about to be
        // finished.
        s.waiting.clear();
    }
    s.open = false;
    // A file whose header never reached the disk holds no sample: nothing to store.
    if (!s.headerWritten) {
        const std::string temporary = settings_.dirs.temp + temporaryDataFileName(kind);
        // A temporary file that does hold samples is left in place for startFile or rescue to keep
        // aside.
        if (!inspectTempDataFile(files_, kRoutine, temporary).holdsData() && files_.File_Exists(kRoutine, temporary))
            files_.Delete_File(kRoutine, temporary);
        return;
    }
    // On false the file is parked or still under its temporary name; the finisher retries it
    // later.
    if (!finisher_.finish(kind, s.finalName, settings_.dirs, settings_.autoAscii, settings_.circular, stored_))
        report(cformat("%s could not be moved into the data directory %s.|Its samples wait in %s and are moved with "
                       "the next finished file. See 'FileAccessErrors.LOG' file!|Storage Error",
                       s.finalName.c_str(), settings_.dirs.data.c_str(), settings_.dirs.temp.c_str()));
}

std::vector<float> LiveStorage::headerFrequencies(size_t n) const {
    // Without the channel model's frequencies the samples are still kept; the header
    // then lists 0 GHz for the unknown ones.
    std::vector<float> f(frequencies_.begin(), frequencies_.begin() + std::min(n, frequencies_.size()));
    f.resize(n, 0.0f);
    return f;
}

bool LiveStorage::createTemporaryFile(DataFileKind kind, size_t n) {
    const std::vector<float> frequencies = headerFrequencies(n);
    if (kind == DataFileKind::BRT) temp_.Generate_BRT_file(frequencies);
    else if (kind == DataFileKind::TRK) temp_.Generate_TRK_File(frequencies);
    else temp_.Generate_HKD_File(frequencies);
    const std::string temporary = settings_.dirs.temp + temporaryDataFileName(kind);
    // Success is judged by reading the new file back and checking its kind, not by the generator's
    // result.
    return inspectTempDataFile(files_, kRoutine, temporary).kind == kind;
}

void LiveStorage::startFile(DataFileKind kind, size_t n, int32_t time) {
    finish(kind);
    KindState& s = state(kind);
    // A temporary file no run has finished (its flag was cleared, or its finish could
    // neither store nor park it) would be truncated by the new file: it is kept aside.
    const std::string temporary = settings_.dirs.temp + temporaryDataFileName(kind);
    const TempFileContent left = inspectTempDataFile(files_, kRoutine, temporary);
    // Parked under a "RECOVERED_TMP_..." name taken from its first record, and its move is tried
    // at once.
    if (left.holdsData()) finisher_.park(temporary, recoveredFileName(kind, left.firstTime), settings_.dirs, stored_);

    // Without a notice of this measurement naming it (the host joined a running
    // measurement, or the reply with the notice was lost) the file is named after its
    // first sample.
    const bool named = !baseName_.empty();
    const std::string base = named ? baseName_ : resumedBaseName(time);
    const int32_t duration = named ? duration_ : kUnlimitedDuration;
    const std::string plain = finalDataFileName(base, kind, duration, clock_.utcNow());
    // Repeats count files in a row with the same plain name: hourly TRK files of an unlimited
    // measurement "M" become M.TRK, M_01.TRK, M_02.TRK.
    s.repeats = plain == s.plainName ? s.repeats + 1 : 0;
    s.plainName = plain;
    s.finalName = s.repeats == 0 ? plain : numberedName(plain, s.repeats);
    s.temporaryFile = true;
    s.newFileRequest = false;
    s.open = true;
    s.receivers = n;
    // False leaves the file open; append tries to create it again before each sample.
    s.headerWritten = createTemporaryFile(kind, n);
}

bool LiveStorage::append(DataFileKind kind, const Sample& sample) {
    KindState& s = state(kind);
    // A file whose creation the disk refused is created again before its first sample.
    if (!s.headerWritten && !(s.headerWritten = createTemporaryFile(kind, s.receivers))) return false;
    if (kind == DataFileKind::BRT) return temp_.Add_Sample_To_BRT_File(sample.values, sample.time);
    if (kind == DataFileKind::TRK)
        return temp_.Add_Sample_To_TRK_File(sample.values, sample.time, sample.elevation, sample.azimuth);
    return temp_.Add_Sample_To_HKD_File(sample.values, sample.time);
}

void LiveStorage::store(DataFileKind kind, Sample&& sample) {
    KindState& s = state(kind);
    // When the queue is full the oldest sample gives way and is counted as lost.
    if (s.waiting.size() >= kMaxWaitingSamples) {
        s.waiting.pop_front();
        ++s.lost;
    }
    s.waiting.push_back(std::move(sample));
    writeWaiting(kind);
}

void LiveStorage::writeWaiting(DataFileKind kind) {
    KindState& s = state(kind);
    const size_t before = s.waiting.size();
    while (!s.waiting.empty() && append(kind, s.waiting.front())) s.waiting.pop_front();
    const std::string temporary = temporaryDataFileName(kind);
    if (!s.waiting.empty()) {
        // The failure is reported once per failing stretch, not once per sample.
        if (!s.failing)
            report(cformat("Samples could not be written to %s; they are kept in memory until the disk takes "
                           "them.|See 'FileAccessErrors.LOG' file!|Storage Error",
                           temporary.c_str()));
        s.failing = true;
    } else if (s.failing) {
        s.failing = false;
        // `before` includes the sample just queued, so the count reported is every sample written
        // in this call.
        report(cformat("%s takes samples again: %zu kept in memory were written.| |Storage", temporary.c_str(),
                       before));
    }
    if (s.lost > 0) {
        report(cformat("%zu %s samples were lost: more than %zu were waiting for the disk.| |Storage Error", s.lost,
                       kindName(kind), kMaxWaitingSamples));
        // Reset so each loss is reported only once.
        s.lost = 0;
    }
}

void LiveStorage::feedCharts(DataFileKind kind, bool newFile, int32_t time, std::span<const float> values) {
    if (charts_) {
        if (kind == DataFileKind::BRT) charts_->addBrtSample(newFile, time, values);
        else if (kind == DataFileKind::TRK) charts_->addTrkBlock(newFile, time, values);
        else charts_->addHkdSample(newFile, time, values);
    }
    // Both the rings and the feed may be fed; the feed gets its own copy of the values.
    if (chartFeed_) chartFeed_(ChartSample{kind, newFile, time, std::vector<float>(values.begin(), values.end())});
}

void LiveStorage::Monitor_BRT(int32_t time, std::span<const float> values) {
    // A file begins on a notice or when none is open, such as the first sample after
    // Close_Data_Files.
    const bool newFile = brt_.newFileRequest || !brt_.open;
    if (newFile) startFile(DataFileKind::BRT, receiversOf(DataFileKind::BRT, values.size()), time);
    store(DataFileKind::BRT, Sample{time, {values.begin(), values.end()}});
    feedCharts(DataFileKind::BRT, newFile, time, values);
}

void LiveStorage::Monitor_TRK(int32_t time, std::span<const float> values, float elevation, float azimuth) {
    // With a first block at 7205 s the boundary is 10800 s; the block at 10800 s begins a new
    // file.
    const bool hourReached = trk_.open && time >= trkBoundary_;
    const bool newFile = trk_.newFileRequest || !trk_.open || hourReached;
    if (newFile) {
        startFile(DataFileKind::TRK, receiversOf(DataFileKind::TRK, values.size()), time);
        // Rounds down to the hour and adds one hour; the boundary moves only when a file begins.
        trkBoundary_ = time / 3600 * 3600 + 3600;
    }
    store(DataFileKind::TRK, Sample{time, {values.begin(), values.end()}, elevation, azimuth});
    feedCharts(DataFileKind::TRK, newFile, time, values);
}

void LiveStorage::Monitor_HKD(int32_t time, std::span<const float> values) {
    const bool newFile = hkd_.newFileRequest || !hkd_.open;
    if (newFile) startFile(DataFileKind::HKD, receiversOf(DataFileKind::HKD, values.size()), time);
    store(DataFileKind::HKD, Sample{time, {values.begin(), values.end()}});
    feedCharts(DataFileKind::HKD, newFile, time, values);
}

void LiveStorage::Close_Data_Files() {
    // Parked files go first, so they reach the data directory before this measurement's files.
    finisher_.retryParked(settings_.dirs, stored_);
    finish(DataFileKind::BRT);
    finish(DataFileKind::TRK);
    finish(DataFileKind::HKD);
    // The measurement ended: its name does not belong to samples that come later.
    baseName_.clear();
}

} // namespace kalto
