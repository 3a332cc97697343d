// kalto-tool voltages: records detector voltages without the window, with the channel
// voltage monitor's poll and averaging, and writes them as a detector voltage file. A
// signal ends the recording early; what was recorded is written all the same.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "usage_errors.h"
#include "common/cp1252.h"
#include "fileio/files.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "operator_text.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/voltage_monitor.h"
#include "positioner/voltages/voltage_recording.h"
#include "progress_line.h"
#include "radiometer_target.h"
#include "stop_signals.h"

namespace kalto::tool {

namespace {

// Operator messages of the link go straight to stderr through printMessage.
class ToolDisplay final : public LinkDisplay {
public:
    void showMessage(const std::string& text) override { printMessage(text); }
    void showAlert(const std::string& text) override { printMessage(text); }
    void showWrongPassword() override { printMessage("Your user password is not correct!"); }
};

struct Options {
    RadiometerTarget radiometer;
    std::string password;
    std::string out;
    // The default is the readings per sample of the first position in the integration list.
    int integrationSeconds = readingsPerSampleAt(0);
    RecordingPlan plan;
};

// The integration times the monitor's list offers, in seconds.
std::vector<int> integrationChoices() {
    std::vector<int> seconds;
    for (size_t i = 0; i < kIntegrationTimes.size(); ++i) seconds.push_back(readingsPerSampleAt(static_cast<int>(i)));
    return seconds;
}

// Options is taken by value so the plan can be completed here with the integration position.
int runVoltages(const CommandContext& context, Options options) {
    // The seconds given are turned back into the list position, which both the recording plan and
    // the stored file use.
    options.plan.integrationPosition = integrationPositionOf(options.integrationSeconds);
    const RadiometerTarget& target = options.radiometer;
    files().setLogDirectory(WorkDirs::below(context.workdir).log);

    // Signals are caught before connecting, so Ctrl-C during the connection ends the tool before
    // any recording.
    catchStopSignals();
    ToolDisplay display;
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(options.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(options.password)));
    com.Start_LAN_Client();
    ConnectionProcedure procedure(com);
    procedure.Start();
    // The connection is checked every 100 ms and given up after two minutes, on a signal, or once
    // the procedure finishes.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!procedure.waitUntilFinished(std::chrono::milliseconds(100)) && !stopRequested() &&
           std::chrono::steady_clock::now() < giveUpAt) {
    }
    if (stopRequested() || !procedure.connected()) {
        com.Stop_LAN_Client();
        // Stopped by a signal, the tool ends with status 1 and prints no message.
        if (!stopRequested()) std::fprintf(stderr, "kalto-tool voltages: the radiometer does not answer\n");
        return 1;
    }

    VoltageMonitor monitor;
    VoltageRecording recording(com, monitor);
    {
        // The progress line lives only while the recording runs; the result lines come after its
        // scope.
        ProgressLine progress;
        // The recording ends at plan.seconds or when the stop flag is set; the callback gets the
        // sample count and the elapsed seconds.
        recording.run(options.plan, stopFlag(), [&progress](int samples, int32_t elapsed) {
            progress.show(std::to_string(samples) + " samples, " + elapsedText(elapsed));
        });
    }
    // The snapshot is taken before the client stops; its model gives the channel frequencies
    // written into the file.
    const LinkState state = com.snapshot();
    com.Stop_LAN_Client();

    // With no samples, for instance after an immediate Ctrl-C, no file is written.
    if (monitor.samples() == 0) {
        printMessage(kNoSamplesMessage);
        return 1;
    }
    const std::string name = vltFileName(options.out);
    // Only the first receivers frequencies, one per channel, are kept; receivers must not exceed
    // the size of the frequency array.
    const std::vector<float> frequencies(state.model.frequencies.begin(),
                                         state.model.frequencies.begin() + state.model.receivers);
    if (!storeVlt(files(), name, monitor, options.plan.integrationPosition, frequencies)) {
        std::fprintf(stderr, "kalto-tool voltages: cannot write %s\n", name.c_str());
        return 1;
    }
    std::printf("%d samples, %s, written to %s\n", monitor.samples(), elapsedText(monitor.elapsedSeconds()).c_str(),
                name.c_str());
    return 0;
}

CommandWork declareVoltages(CLI::App& command) {
    auto o = std::make_shared<Options>();
    addRadiometerOption(command, o->radiometer)->required();
    addPasswordOption(command, o->password);
    // At least one second, at most the largest int32_t.
    command.add_option("--seconds", o->plan.seconds, "Length of the recording in elapsed seconds")
        ->type_name("S")
        ->check(inRange(1, std::numeric_limits<int32_t>::max()))
        ->required();
    command.add_option("--integration", o->integrationSeconds, "Readings per sample (integration time, seconds)")
        ->type_name("N")
        ->check(CLI::IsMember(integrationChoices()))
        ->capture_default_str();
    // Between 1 and 10 readings per second.
    command.add_option("--rate", o->plan.rate, "Readings per second")
        ->type_name("R")
        ->check(inRange(1, 10))
        ->capture_default_str();
    command.add_option("--out", o->out, "The detector voltage file written")->type_name("FILE.VLT")->required();
    return [o](const CommandContext& context) { return runVoltages(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(voltages, "voltages", "Records detector voltages into a detector voltage file (Ctrl-C keeps them)",
                   declareVoltages);

} // namespace kalto::tool
