#include "positioner/voltages/voltage_recording.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto {

int integrationPositionOf(int seconds) {
    for (size_t i = 0; i < kIntegrationTimes.size(); ++i)
        if (readingsPerSampleAt(static_cast<int>(i)) == seconds) return static_cast<int>(i);
    return -1;
}

// The readings arrive on the LAN thread; the monitor is touched under the lock, and only
// while a recording runs.
struct VoltageRecording::Intake {
    std::mutex mutex;
    VoltageMonitor* monitor = nullptr;

    void take(const std::vector<float>& reading) {
        std::lock_guard lock(mutex);
        if (monitor) monitor->addReading(reading);
    }
};

VoltageRecording::VoltageRecording(EthernetCom& com, VoltageMonitor& monitor)
    : com_(com), monitor_(monitor), intake_(std::make_shared<Intake>()) {
    std::weak_ptr<Intake> weak = intake_;
    com_.addReplyListener(GET_CHAN_VOLTS, [weak](uint8_t, const Reply& reply) {
        const auto* r = std::get_if<ChannelVoltagesReply>(&reply);
        if (const auto intake = weak.lock(); intake && r) intake->take(r->values);
    });
}

void VoltageRecording::run(const RecordingPlan& plan, const std::atomic<bool>& stop,
                           const std::function<void(int, int32_t)>& progress) {
    using Clock = std::chrono::steady_clock;
    VoltageMonitor& monitor = monitor_;
    {
        std::lock_guard lock(intake_->mutex);
        intake_->monitor = &monitor;
        const int n = readingsPerSampleAt(plan.integrationPosition);
        monitor.selectReadingsPerSample(n);
        monitor.reset();
        // Readings that arrive after the last sample of the plan are not stored.
        monitor.setMaxSamples(std::clamp((plan.seconds + n - 1) / n, 1, kMonitorSamples));
        monitor.setChartState(ChartState::Recorded);
    }
    com_.Queue_Command(START_CHAN_VOLTS);
    const auto interval = std::chrono::milliseconds(pollIntervalMs(std::clamp(plan.rate, 1, 10)));
    auto next = Clock::now();
    while (!stop) {
        int samples;
        int32_t elapsed;
        {
            std::lock_guard lock(intake_->mutex);
            samples = monitor.samples();
            elapsed = monitor.elapsedSeconds();
        }
        progress(samples, elapsed);
        if (samples >= monitor.maxSamples()) break;
        next += interval;
        std::this_thread::sleep_until(next);
        if (com_.linkUp()) com_.Queue_Command(GET_CHAN_VOLTS);
    }
    com_.Run_Command_When_Idle(STOP_CHAN_VOLTS);
    // Replies still on their way are not taken: the recording is what was stored until now.
    std::lock_guard lock(intake_->mutex);
    intake_->monitor = nullptr;
}

} // namespace kalto
