/*
 * Keeps each receiver's calibration history and the index of the record in use. The constructor
 * seeds the history with a fixed schedule of earlier calibrations. Public methods number receivers
 * from 1 and store them at receiver - 1, and all that take a receiver number except history check
 * it with validReceiver. current_ holds -1 when a receiver has no record in use.
 */
#include "measurement/calibration_store.h"
#include "instrument/noise.h"

namespace kalto::sim {

void CalibrationRecord::write(ByteWriter& out) const {
    // The record is 2 int32 and 3 floats, then five float pairs: 5*4 + 10*4 = 60 bytes, which is
    // kCalibrationRecordSize.
    out.i32(type).i32(time).f32(pressure).f32(hotLoad).f32(coldLoad);
    for (const auto* pair : {&gain, &noiseDiode, &systemTemperature, &dickeCorrection, &leakage})
        out.f32((*pair)[0]).f32((*pair)[1]);
}

CalibrationStore::CalibrationStore(const InstrumentConfig& config, const ReceiverElectronics& electronics,
                                   double now) {
    // The noise source is derived from the configured seed, so the same configuration gives the
    // same history.
    NoiseSource noise(config.seed ^ 0xCA1);
    const int n = config.receivers();
    history_.resize(n);
    current_.assign(n, -1);
    const double day = 86400;
    struct Past { double daysAgo; int32_t type; };
    // The entries are listed oldest first. Because the last absolute calibration, at 60 days,
    // becomes current, the later sky dips are history only. A receiver whose bit is set in
    // uncalibratedReceivers gets only the sky dips and keeps current -1.
    const Past past[] = {{400, kAbsolute}, {120, kSkyDip}, {60, kAbsolute}, {20, kSkyDip}, {3, kSkyDip}};
    for (int r = 0; r < n; ++r) {
        const bool calibrated = !(config.uncalibratedReceivers & (1u << r));
        for (const auto& p : past) {
            if (p.type == kAbsolute && !calibrated) continue;
            CalibrationRecord rec;
            rec.type = p.type;
            // Each receiver shifts its times back one more hour: receiver index 0 by 1 h, index 1
            // by 2 h.
            rec.time = static_cast<int32_t>(now - p.daysAgo * day - 3600 * (r + 1));
            rec.pressure = static_cast<float>(1000 + 10 * noise.gaussian());
            rec.hotLoad = static_cast<float>(config.receiverSetPoint + 0.1 * noise.gaussian());
            rec.coldLoad = p.type == kAbsolute ? static_cast<float>(77.2 + 0.1 * noise.gaussian()) : 0.0f;
            for (int pol = 0; pol < 2; ++pol) {
                // Two channels belong to each receiver, so receiver index 1 reads channels 2 and
                // 3.
                const auto& ch = electronics.channel(2 * r + pol);
                rec.gain[pol] = static_cast<float>(ch.gain * (1 + 0.01 * noise.gaussian()));
                rec.noiseDiode[pol] = static_cast<float>(ch.noiseDiode + noise.gaussian());
                rec.systemTemperature[pol] = static_cast<float>(ch.noiseTemperature + noise.gaussian());
                rec.dickeCorrection[pol] = static_cast<float>(ch.dickeCorrection);
                rec.leakage[pol] = static_cast<float>(ch.leakage);
            }
            history_[r].push_back(rec);
            if (p.type == kAbsolute) current_[r] = static_cast<int>(history_[r].size()) - 1;
        }
    }
}

CalibrationRecord CalibrationStore::current(int receiver) const {
    if (!hasCurrent(receiver)) return {};
    return history_[receiver - 1][current_[receiver - 1]];
}

bool CalibrationStore::hasCurrent(int receiver) const {
    return validReceiver(receiver) && current_[receiver - 1] >= 0;
}

int32_t CalibrationStore::absoluteMask() const {
    int32_t mask = 0;
    for (int r = 1; r <= receivers(); ++r)
        if (current(r).type == kAbsolute) mask |= 1 << (r - 1);
    return mask;
}

void CalibrationStore::add(int receiver, const CalibrationRecord& record, bool makeCurrentNow) {
    if (!validReceiver(receiver)) return;
    history_[receiver - 1].push_back(record);
    // Without makeCurrentNow the appended record does not displace the one in use.
    if (makeCurrentNow) current_[receiver - 1] = static_cast<int>(history_[receiver - 1].size()) - 1;
}

bool CalibrationStore::makeCurrent(int receiver, int index) {
    if (!validReceiver(receiver) || index < 0 || index >= static_cast<int>(history_[receiver - 1].size()))
        return false;
    current_[receiver - 1] = index;
    return true;
}

bool CalibrationStore::remove(int receiver, int index) {
    if (!validReceiver(receiver) || index < 0 || index >= static_cast<int>(history_[receiver - 1].size()))
        return false;
    auto& h = history_[receiver - 1];
    h.erase(h.begin() + index);
    int& cur = current_[receiver - 1];
    // Removing the record in use leaves the receiver with none. Removing an earlier record shifts
    // the index down, so current 3 with index 1 removed becomes 2 and still names the same record.
    if (cur == index) cur = -1;
    else if (cur > index) --cur;
    return true;
}

} // namespace kalto::sim
