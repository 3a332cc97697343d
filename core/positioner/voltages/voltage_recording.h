#pragma once
// A headless recording of detector voltages: the monitor's poll and averaging driven
// over a connected link, as the channel voltage page does, until the recording reaches
// its length, the store is full or a stop is asked for.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace kalto {

class EthernetCom;
class VoltageMonitor;

struct RecordingPlan {
    int integrationPosition = 0; // in the integration-time list: N readings per sample
    int rate = 1;                // readings per second, 1..10
    int32_t seconds = 60;        // the recording's length in elapsed seconds (N per sample)
};

// The list position of an integration time of N seconds; -1 when the list has none.
int integrationPositionOf(int seconds);

class VoltageRecording {
public:
    VoltageRecording(EthernetCom& com, VoltageMonitor& monitor);
    VoltageRecording(const VoltageRecording&) = delete;
    VoltageRecording& operator=(const VoltageRecording&) = delete;

    // START_CHAN_VOLTS, then GET_CHAN_VOLTS at the rate until done, then STOP_CHAN_VOLTS.
    // `progress` runs on the calling thread after every poll with the samples and the
    // elapsed seconds stored so far.
    void run(const RecordingPlan& plan, const std::atomic<bool>& stop,
             const std::function<void(int samples, int32_t elapsed)>& progress);

private:
    // Shared with the reply listener, which the link keeps after the recording is over.
    struct Intake;

    EthernetCom& com_;
    VoltageMonitor& monitor_;
    std::shared_ptr<Intake> intake_;
};

} // namespace kalto
