#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include "common/byte_writer.h"
#include "instrument/instrument_config.h"
#include "instrument/receiver_electronics.h"

namespace kalto::sim {

// One calibration of one receiver, as the 60-byte record of the protocol.
struct CalibrationRecord {
    int32_t type = 0; // 0 none, 1 absolute, 2 sky-dip
    int32_t time = 0;
    float pressure = 0, hotLoad = 0, coldLoad = 0;
    std::array<float, 2> gain{}, noiseDiode{}, systemTemperature{}, dickeCorrection{}, leakage{};
    void write(ByteWriter& out) const;
};
constexpr size_t kCalibrationRecordSize = 60;

enum CalibrationType : int32_t { kNoCalibration = 0, kAbsolute = 1, kSkyDip = 2 };

// The calibration history of every receiver and the entry each uses now.
class CalibrationStore {
public:
    CalibrationStore(const InstrumentConfig& config, const ReceiverElectronics& electronics, double now);

    int receivers() const { return static_cast<int>(history_.size()); }
    const std::vector<CalibrationRecord>& history(int receiver) const { return history_[receiver - 1]; }
    // The record in use, or a record of type 0 when the receiver has none.
    CalibrationRecord current(int receiver) const;
    bool hasCurrent(int receiver) const;
    // Bit r-1 set when receiver r has an absolute calibration in use.
    int32_t absoluteMask() const;

    void add(int receiver, const CalibrationRecord& record, bool makeCurrent);
    bool makeCurrent(int receiver, int index);
    bool remove(int receiver, int index);
    bool validReceiver(int receiver) const { return receiver >= 1 && receiver <= receivers(); }

private:
    std::vector<std::vector<CalibrationRecord>> history_;
    std::vector<int> current_; // index into the history, -1 for none
};

} // namespace kalto::sim
