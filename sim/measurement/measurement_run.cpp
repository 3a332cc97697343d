/*
 * Runs one definition's measurement as an event schedule. due_ holds the next time of each
 * activity, and advance keeps running the earliest one that falls no later than the target. The
 * handlers that make records push them into the sink and set their own next due time. The
 * positioner is advanced to each event time before its handler runs. commandPointing restarts the
 * brightness and tracking schedules at construction, after a finished sky tip and on resume. A sky
 * tip takes the antenna and stops brightness and tracking samples until it ends.
 */
#include "measurement/measurement_run.h"
#include <algorithm>
#include <cmath>
#include "measurement/file_naming.h"
#include "measurement/trigger_times.h"

namespace kalto::sim {

namespace {
// Sub-samples of a tracking block and their spacing per sampling-rate choice.
constexpr int kTrackingSubSamples = 100;
// Indexed by the clamped sampling-rate choice; with choice 1 a block spans 100 x 0.1 = 10 s.
constexpr double kSubSampleSeconds[3] = {0.01, 0.1, 1.0};
// Tracking counts are brightness in steps of 0.05 K, so 280 K is stored as 5600.
constexpr double kTrkCountKelvin = 0.05;
}

MeasurementRun::MeasurementRun(const Definition& d, RunPlace place, double start, InstrumentModel& instrument,
                               Positioner& positioner, NoiseSource& noise)
    : d_(d), place_(place), start_(start), stop_(stopTimeFor(d, start)), instrument_(instrument),
      positioner_(positioner), noise_(noise), now_(start) {
    // Every activity starts unscheduled; only those the definition enables get a time below, so
    // the scheduler never picks the others.
    due_.fill(kNever);
    // The first new-file notice is due at the start time itself.
    due_[kFileBoundary] = start;
    due_[kStop] = stop_;
    if (d.hkd) due_[kHkd] = start + d.hkdSeconds;
    // Only a general scan has a plan; plan_ is dereferenced only for that scan type.
    if (d.scanType == kGeneralScan) plan_.emplace(d);
    if (d.scanType == kAstroTracking) due_[kTrack] = start;
    if (d.skyTippingEnabled) due_[kSkyTip] = firstSkyTip(d.skyTip, start);
    // The positioner must stand at the start time before the first pointing command, because
    // brightness is scheduled from its arrival time.
    positioner_.advanceTo(start);
    commandPointing(start);
}

MeasurementRun::Step MeasurementRun::advance(double target, RecordSink& sink) {
    for (;;) {
        // The earliest activity; at equal times the lower one (samples before boundaries).
        int next = -1;
        double when = kNever;
        for (int a = 0; a < kActivities; ++a)
            if (due_[a] < when) next = a, when = due_[a];
        // Nothing is due up to the target, so the run idles there; now_ never moves backward.
        if (next < 0 || when > target) {
            now_ = std::max(now_, target);
            return {Outcome::Reached, now_};
        }
        // Tracking updates and the stop push nothing, so they go ahead even when the sink is full.
        const bool records = next != kTrack && next != kStop;
        // Held leaves the activity due, so the next advance call retries it; the time returned is
        // how far the run got.
        if (records && !sink.room()) return {Outcome::Held, std::max(now_, when)};
        now_ = std::max(now_, when);
        positioner_.advanceTo(now_);
        switch (next) {
        case kBrt: takeBrightness(now_, sink); break;
        case kTrk: takeTrackingBlock(now_, sink); break;
        case kHkd: takeHousekeeping(now_, sink); break;
        case kTrack: followObject(now_); break;
        case kSkyTip: skyTipStep(now_, sink); break;
        case kFileBoundary: announceFile(now_, sink); break;
        case kStop: finished_ = true; break;
        }
        if (finished_) return {Outcome::Finished, now_};
    }
}

HorizontalPosition MeasurementRun::objectPosition(double t) const {
    return skyPosition(static_cast<SkyObject>(d_.astro.object), t, instrument_.site(), d_.astro.rightAscension,
                       d_.astro.declination);
}

// Sampling-rate choice 2 gives 100 x 1 s = 100 s; choices outside 0 to 2 are clamped.
double MeasurementRun::trackingBlockSeconds() const {
    return kTrackingSubSamples * kSubSampleSeconds[std::clamp(d_.astro.samplingRate, 0, 2)];
}

void MeasurementRun::commandPointing(double t) {
    const double brtSeconds = d_.brtSeconds;
    switch (d_.scanType) {
    case kConstantAngles:
        positioner_.gotoAngles(d_.constantElevation, d_.constantAzimuth);
        break;
    case kGeneralScan:
        // An unusable plan would never yield a position, so the antenna stays where it is and
        // brightness is still scheduled below.
        if (!plan_->usable()) break; // nothing to scan: measure where the antenna is
        // On the first call nextScanPosition picks a position and sets the brightness due time
        // itself, hence the return.
        if (!position_) {
            nextScanPosition(t);
            return;
        }
        // After a pause or a sky tip the antenna goes back to the current scan position, and
        // samplesLeft_ keeps its count.
        positioner_.gotoAngles(position_->elevation, position_->azimuth);
        break;
    case kAstroTracking:
        followObject(t);
        due_[kTrack] = t + kTrackInterval;
        if (tracking_ && d_.brt) due_[kTrk] = t + trackingBlockSeconds();
        break;
    }
    // The first sample ends one integration after the antenna arrives, so the integration begins
    // once it is in position.
    due_[kBrt] = d_.brt ? positioner_.arrivalTime() + brtSeconds : kNever;
}

void MeasurementRun::nextScanPosition(double t) {
    position_ = plan_->next();
    samplesLeft_ = position_->samples;
    positioner_.gotoAngles(position_->elevation, position_->azimuth);
    double ready = positioner_.arrivalTime();
    // With a period of 60 s and t = 125 s the frame waits until ceil(125/60) x 60 = 180 s, unless
    // the antenna arrives later; at t = 120 s it may begin at once.
    if (position_->frameStart && d_.frameTrigger && d_.frameTriggerPeriod > 0) {
        const double period = d_.frameTriggerPeriod;
        ready = std::max(ready, std::ceil(t / period) * period); // frames begin on the trigger
    }
    due_[kBrt] = d_.brt ? ready + d_.brtSeconds : kNever;
}

void MeasurementRun::followObject(double t) {
    const HorizontalPosition object = objectPosition(t);
    // Without a start trigger tracking begins at once, otherwise when the object reaches the start
    // elevation; the tracking-block clock starts at that moment.
    if (!tracking_ && (!d_.astro.startTrigger || object.elevation >= d_.astro.startElevation)) {
        tracking_ = true;
        if (d_.brt) due_[kTrk] = t + trackingBlockSeconds();
    } else if (tracking_ && d_.astro.stopTrigger && object.elevation < d_.astro.stopElevation) {
        due_[kStop] = t; // the object has set: this definition is done
        return;
    }
    if (tracking_) {
        positioner_.gotoAngles(object.elevation, object.azimuth);
    } else {
        positioner_.gotoAngles(d_.astro.startElevation, object.azimuth); // wait where it will rise
    }
    // The next update is set kTrackInterval (10 s) ahead only when this call served a due update.
    if (due_[kTrack] <= t) due_[kTrack] = t + kTrackInterval;
}

void MeasurementRun::takeBrightness(double t, RecordSink& sink) {
    const double el = positioner_.elevation(), az = positioner_.azimuth();
    BrtSample s;
    // Record times are whole seconds, rounded down.
    s.time = static_cast<int32_t>(std::floor(t));
    s.values = instrument_.brightnessSample(instrument_.beam(el, az, t), t, d_.brtSeconds, noise_);
    s.values.push_back(static_cast<float>(el));
    s.values.push_back(static_cast<float>(az));
    sink.push(std::move(s));
    // Estimate for the backup file: 12 bytes plus 8 per receiver for each brightness sample.
    if (d_.fileBackup) bytes_ += 12 + 8.0 * instrument_.config().receivers();
    // Samples follow back to back, each ending one integration after the previous one.
    due_[kBrt] = t + d_.brtSeconds;
    if (d_.scanType == kAstroTracking && tracking_) {
        const HorizontalPosition object = objectPosition(t);
        positioner_.gotoAngles(object.elevation, object.azimuth);
    } else if (d_.scanType == kGeneralScan && position_ && --samplesLeft_ <= 0) {
        nextScanPosition(t);
    }
}

void MeasurementRun::takeTrackingBlock(double t, RecordSink& sink) {
    const int channels = instrument_.config().channels();
    const double el = positioner_.elevation(), az = positioner_.azimuth();
    const double subSample = kSubSampleSeconds[std::clamp(d_.astro.samplingRate, 0, 2)];
    const WeatherState w = instrument_.weather(t);
    const Pointing p = instrument_.beam(el, az, t);
    std::vector<double> base(channels);
    for (int c = 0; c < channels; ++c) base[c] = instrument_.brightness(c, p, w);
    // The noise on each sub-sample grows as its integration shrinks: 0.12 K at 1 s and 1.2 K at
    // 0.01 s.
    const double sigma = 0.12 / std::sqrt(subSample);
    TrkBlock block;
    block.time = static_cast<int32_t>(std::floor(t));
    block.elevation = static_cast<float>(el);
    block.azimuth = static_cast<float>(az);
    block.counts.reserve(kTrackingSubSamples * channels);
    // Counts are stored sub-sample by sub-sample, with all channels of one sub-sample together.
    for (int k = 0; k < kTrackingSubSamples; ++k)
        for (int c = 0; c < channels; ++c) {
            const double tb = base[c] + sigma * noise_.gaussian();
            // Each value is rounded to 0.05 K steps and clamped to the uint16 range, so a negative
            // noisy value becomes 0.
            block.counts.push_back(static_cast<uint16_t>(std::clamp(std::lround(tb / kTrkCountKelvin), 0L, 65535L)));
        }
    sink.push(std::move(block));
    if (d_.fileBackup) bytes_ += 12 + 800.0 * instrument_.config().receivers();
    due_[kTrk] = t + trackingBlockSeconds();
    const HorizontalPosition object = objectPosition(t);
    positioner_.gotoAngles(object.elevation, object.azimuth);
}

void MeasurementRun::takeHousekeeping(double t, RecordSink& sink) {
    HkdSample s;
    s.time = static_cast<int32_t>(std::floor(t));
    s.values = instrument_.housekeeping(t);
    sink.push(std::move(s));
    if (d_.fileBackup) bytes_ += 20 + 8.0 * instrument_.config().receivers();
    due_[kHkd] = t + d_.hkdSeconds;
}

void MeasurementRun::skyTipStep(double t, RecordSink& sink) {
    // The first call starts a tip with at most kMaxAirmassPoints angles; with no angles it only
    // reschedules.
    if (!tipping_) {
        const auto& angles = d_.skyTip.angles;
        tipAngles_.assign(angles.begin(), angles.begin() + std::min<size_t>(angles.size(), kMaxAirmassPoints));
        if (tipAngles_.empty()) {
            due_[kSkyTip] = nextSkyTip(d_.skyTip, start_, t);
            return;
        }
        tipping_ = true;
        tipPoints_.clear();
        // Housekeeping keeps its schedule during the tip.
        due_[kBrt] = due_[kTrk] = kNever; // the measurement pauses while the antenna tips
    } else {
        // Each later call ends the integration at the elevation the previous step moved to.
        SkyTipPoint point;
        point.time = t;
        point.elevation = positioner_.elevation();
        point.brightness = instrument_.brightnessSample(instrument_.beam(point.elevation, positioner_.azimuth(), t), t,
                                                       kSkyTipIntegration, noise_);
        tipPoints_.push_back(std::move(point));
        // Once every angle is measured, the result is pushed, the next tip is scheduled from this
        // end time, and pointing is restored, which restarts brightness and tracking.
        if (tipPoints_.size() == tipAngles_.size()) {
            sink.push(computeSkyTip(d_.skyTip, tipPoints_, instrument_, t));
            tipping_ = false;
            lastTip_ = t;
            due_[kSkyTip] = nextSkyTip(d_.skyTip, start_, t);
            commandPointing(t);
            return;
        }
    }
    // The next angle is the one indexed by the number of points taken so far; its point is due
    // kSkyTipIntegration seconds after arrival.
    positioner_.gotoAngles(tipAngles_[tipPoints_.size()], d_.skyTip.azimuth);
    due_[kSkyTip] = positioner_.arrivalTime() + kSkyTipIntegration;
}

void MeasurementRun::announceFile(double t, RecordSink& sink) {
    // A non-zero termination marks an unlimited run: stop and duration are reported as -1, and
    // each file is named by the convention at its boundary time.
    const bool unlimited = d_.termination != 0;
    MeasurementInfo info;
    info.start = static_cast<int32_t>(start_);
    info.stop = unlimited ? -1 : static_cast<int32_t>(stop_);
    info.duration = unlimited ? -1 : static_cast<int32_t>(stop_ - start_);
    info.fileBackup = d_.fileBackup ? 1 : 0;
    info.repetition = place_.repetition;
    info.repetitions = place_.batch->repetitions;
    // Holds the file names of all definitions in the batch, with current as this run's index among
    // them; place_.batch must be set.
    for (const auto& def : place_.batch->definitions) info.names.push_back(def.fileName);
    info.current = place_.index;
    info.baseName = unlimited ? conventionName(d_.filenameConvention, static_cast<int32_t>(std::floor(t))) : d_.baseName;
    sink.push(std::move(info));
    // A limited run announces its file only once.
    due_[kFileBoundary] = unlimited ? nextFileBoundary(t, d_.newFileSeconds) : kNever;
}

// A tip cut short here is dropped and planned again from the pause time; the other due times stay
// as they are until resume.
void MeasurementRun::pause(double t) {
    now_ = std::max(now_, t);
    if (tipping_) {
        tipping_ = false; // a calibration cut short gives no result
        due_[kSkyTip] = nextSkyTip(d_.skyTip, start_, t);
    }
}

void MeasurementRun::resume(double t) {
    now_ = std::max(now_, t);
    positioner_.advanceTo(t);
    // An overdue tip, file notice or stop happens at the resume time instead of being skipped.
    for (int a : {kSkyTip, kFileBoundary, kStop})
        if (due_[a] < t) due_[a] = t;
    // Housekeeping restarts a full integration, and commandPointing restarts brightness and
    // tracking.
    if (d_.hkd) due_[kHkd] = t + d_.hkdSeconds;
    commandPointing(t);
}

// Refused while a tip runs or when tipping is disabled; the tip is never scheduled earlier than
// the run's current time.
bool MeasurementRun::requestSkyTip(double t) {
    if (!d_.skyTippingEnabled || tipping_) return false;
    due_[kSkyTip] = std::max(now_, t);
    return true;
}

SkyTipTiming MeasurementRun::skyTipTiming() const {
    SkyTipTiming timing;
    // Times are truncated to whole seconds; last stays 0 until a tip completes.
    timing.last = static_cast<int32_t>(lastTip_);
    if (d_.skyTippingEnabled && !tipping_ && std::isfinite(due_[kSkyTip]))
        timing.next = static_cast<int32_t>(due_[kSkyTip]);
    // busy is 0 exactly when requestSkyTip would accept a request.
    timing.busy = d_.skyTippingEnabled && !tipping_ ? 0 : 1;
    return timing;
}

} // namespace kalto::sim
