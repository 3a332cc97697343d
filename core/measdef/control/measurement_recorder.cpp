/*
 * Turns each measurement data reply into storage calls: the new-file notice and the BRT, TRK and
 * HKD samples go to the live storage, and a sky-tip result is appended to the calibration log
 * under the channel model from setChannels. The last notice's information is kept for the display.
 * setChannels has to have run before a sky-tip result arrives, or the log entry carries the empty
 * default model. skyTipRecord cuts the reply's vectors down to the record's fixed arrays.
 */
#include "measdef/control/measurement_recorder.h"

#include <algorithm>

namespace kalto {

void MeasurementRecorder::setChannels(int32_t receivers, std::span<const float> frequencies) {
    // Reset first, so frequencies from an earlier, larger model do not linger past the new count.
    channels_ = CalLogChannels{};
    // Clamped to the size of the record's frequency array: a negative count becomes 0, and a
    // larger one stops at the array's length.
    channels_.receivers = std::clamp(receivers, 0, int32_t(channels_.frequencies.size()));
    for (size_t i = 0; i < size_t(channels_.receivers) && i < frequencies.size(); ++i)
        channels_.frequencies[i] = frequencies[i];
}

MeasurementRecorder::Handled MeasurementRecorder::handle(const MeasurementDataReply& reply) {
    Handled h;
    if (reply.information) {
        information_ = reply.information;
        storage_.New_File_Notice(reply.information->baseName, reply.information->duration);
        h.newFiles = true;
    }
    if (reply.brt) {
        // The buffer is reused from reply to reply. A BRT row is the temperatures followed by
        // elevation and azimuth, so 14 temperatures give 16 values.
        brtValues_.assign(reply.brt->temperatures.begin(), reply.brt->temperatures.end());
        brtValues_.push_back(reply.brt->elevation);
        brtValues_.push_back(reply.brt->azimuth);
        storage_.Monitor_BRT(reply.brt->time, brtValues_);
    }
    if (reply.trk) storage_.Monitor_TRK(reply.trk->time, reply.trk->kelvin, reply.trk->elevation, reply.trk->azimuth);
    if (reply.hkd) storage_.Monitor_HKD(reply.hkd->time, reply.hkd->values);
    if (reply.skyTip) {
        h.skyTipResult = true;
        const CalLogAppendResult result = appendSkyTipResult(files_, logDirectory_, skyTipRecord(*reply.skyTip), channels_);
        // Any append result other than NotStored or Failed counts as logged.
        h.skyTipLogged = result != CalLogAppendResult::NotStored && result != CalLogAppendResult::Failed;
    }
    return h;
}

SkyTipRecord skyTipRecord(const SkyTipResult& r) {
    SkyTipRecord e;
    e.time = r.time;
    // The counts are capped at the record's limits, so 20 gains give kSkyTipMaxChannels channels.
    e.channels = int32_t(std::min<size_t>(r.gain.size(), kSkyTipMaxChannels));
    e.airmassPoints = int32_t(std::min<size_t>(r.airmass.size(), kSkyTipMaxAirmass));
    auto copy = [](const std::vector<float>& from, auto& to, size_t n) {
        for (size_t i = 0; i < n && i < from.size() && i < to.size(); ++i) to[i] = from[i];
    };
    const auto channels = size_t(e.channels);
    const auto points = size_t(e.airmassPoints);
    copy(r.gain, e.gain, channels);
    copy(r.systemTemperature, e.systemTemperature, channels);
    copy(r.correlation, e.linearCorrelation, channels);
    copy(r.chiSquare, e.chi2, channels);
    copy(r.noiseTemperature, e.noiseTemperature, channels);
    for (size_t c = 0; c < channels && c < r.status.size(); ++c) e.status[c] = r.status[c];
    copy(r.airmass, e.airmass, points);
    // Each channel's voltages take one value more than the airmass points. The copy also stops at
    // the end of the shorter of source and destination.
    for (size_t c = 0; c < channels && c < r.voltages.size(); ++c) copy(r.voltages[c], e.voltages[c], points + 1);
    for (const auto& fit : r.fits) {
        // Fits naming a channel outside the copied range are dropped. A later fit for the same
        // channel overwrites an earlier one.
        if (fit.channel < 0 || size_t(fit.channel) >= channels) continue;
        SkyTipChannelFit& to = e.fits[size_t(fit.channel)];
        copy(fit.opacities, to.opacities, points);
        to.intercept = fit.intercept;
        to.slope = fit.slope;
    }
    return e;
}

} // namespace kalto
