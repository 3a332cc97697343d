/*
 * DeliveryQueue hands out its records in order, grouping consecutive ones into a Delivery that
 * holds at most one of each kind. When room is needed, it drops samples before notices.
 */
#include "measurement/measurement_records.h"

namespace kalto::sim {

Delivery DeliveryQueue::take() {
    Delivery d;
    bool sampleTaken = false;
    // Takes from the front while each record fills an empty slot. The first record whose slot is
    // full ends the Delivery and stays queued. A notice is taken only before any sample. BRT, HKD,
    // BRT gives one Delivery with a BRT and an HKD, and the second BRT starts the next one.
    while (!records_.empty()) {
        auto& front = records_.front();
        bool taken = false;
        if (auto* info = std::get_if<MeasurementInfo>(&front)) {
            if (!d.info && !sampleTaken) d.info = std::move(*info), taken = true;
        } else if (auto* brt = std::get_if<BrtSample>(&front)) {
            if (!d.brt) d.brt = std::move(*brt), taken = true;
        } else if (auto* trk = std::get_if<TrkBlock>(&front)) {
            if (!d.trk) d.trk = std::move(*trk), taken = true;
        } else if (auto* hkd = std::get_if<HkdSample>(&front)) {
            if (!d.hkd) d.hkd = std::move(*hkd), taken = true;
        } else if (auto* tip = std::get_if<SkyTipResult>(&front)) {
            if (!d.skyTip) d.skyTip = std::move(*tip), taken = true;
        }
        if (!taken) break;
        if (!std::holds_alternative<MeasurementInfo>(front) && !std::holds_alternative<SkyTipResult>(front))
            sampleTaken = true;
        records_.pop_front();
    }
    return d;
}

bool DeliveryQueue::dropOldest() {
    // Samples go first: a notice that goes missing would put later samples in the wrong file.
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        if (std::holds_alternative<BrtSample>(*it) || std::holds_alternative<TrkBlock>(*it) ||
            std::holds_alternative<HkdSample>(*it)) {
            records_.erase(it);
            return true;
        }
    }
    // With no sample left, the oldest record of any kind goes. It returns false only on an empty
    // queue.
    if (records_.empty()) return false;
    records_.pop_front();
    return true;
}

} // namespace kalto::sim
