#pragma once
// What the host does with every measurement data reply (on the measurement session's
// storage thread):
// a new-file notice starts new data files, each sample goes to its monitor, a sky-tip
// result to CAL.LOG; the information of the last notice is kept for the display.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include "datafiles/storage/live_storage.h"
#include "link/measurement_records.h"
#include "calibration/cal_log_writer.h"
#include "calibration/skytip_record.h"

namespace kalto {

class MeasurementRecorder {
public:
    MeasurementRecorder(Files& files, LiveStorage& storage) : files_(files), storage_(storage) {}

    void setLogDirectory(std::string directory) { logDirectory_ = std::move(directory); }
    // The channel model: the configuration CAL.LOG records belong to.
    void setChannels(int32_t receivers, std::span<const float> frequencies);

    struct Handled {
        bool newFiles = false;           // a new-file notice came with the reply
        bool skyTipResult = false;       // a sky-tip result came with it
        bool skyTipLogged = false;       // ... and CAL.LOG holds it
    };
    Handled handle(const MeasurementDataReply& reply);

    const std::optional<MeasurementInformation>& information() const { return information_; }

private:
    Files& files_;
    LiveStorage& storage_;
    std::string logDirectory_;
    CalLogChannels channels_;
    std::optional<MeasurementInformation> information_;
    std::vector<float> brtValues_;
};

// The reply's sky-tip result as the calibration log keeps it (bounded to 16 channels and
// 19 airmass points, as the reply's reader already is).
SkyTipRecord skyTipRecord(const SkyTipResult& result);

} // namespace kalto
