// kalto-tool voltages: records detector voltages without the window, with the channel
// voltage monitor's poll and averaging, and writes them as a detector voltage file. A
// signal ends the recording early; what was recorded is written all the same.
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "app/work_dirs.h"
#include "command.h"
#include "common/cp1252.h"
#include "common/leading_number.h"
#include "fileio/files.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "operator_text.h"
#include "positioner/voltages/monitor_rules.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/voltage_monitor.h"
#include "positioner/voltages/voltage_recording.h"
#include "radiometer_target.h"
#include "stop_signals.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "voltages --radiometer HOST[:PORT] --seconds S [--integration 1|2|5|10|20|30|60] "
                               "[--rate 1..10] [--password TEXT] --out FILE.VLT";

class ToolDisplay final : public LinkDisplay {
public:
    void showMessage(const std::string& text) override { printMessage(text); }
    void showAlert(const std::string& text) override { printMessage(text); }
    void showWrongPassword() override { printMessage("Your user password is not correct!"); }
};

struct Options {
    std::string radiometer;
    std::string password;
    std::string out;
    RecordingPlan plan;
    bool secondsGiven = false;
};

bool parseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const bool value = i + 1 < args.size();
        if (args[i] == "--radiometer" && value) o.radiometer = args[++i];
        else if (args[i] == "--password" && value) o.password = args[++i];
        else if (args[i] == "--out" && value) o.out = args[++i];
        else if (args[i] == "--seconds" && value) {
            o.plan.seconds = leadingInt(args[++i]);
            o.secondsGiven = o.plan.seconds > 0;
        } else if (args[i] == "--integration" && value) {
            o.plan.integrationPosition = integrationPositionOf(leadingInt(args[++i]));
            if (o.plan.integrationPosition < 0) return false;
        } else if (args[i] == "--rate" && value) {
            o.plan.rate = sampleRateOf(args[++i]);
        } else return false;
    }
    return !o.radiometer.empty() && !o.out.empty() && o.secondsGiven;
}

// On a terminal one line is rewritten with the samples and the elapsed time.
void showProgress(int samples, int32_t elapsed) {
    static bool terminal = ::isatty(STDERR_FILENO) != 0;
    if (terminal) std::fprintf(stderr, "\r%d samples, %s", samples, elapsedText(elapsed).c_str());
}

int runVoltages(const CommandContext& context) {
    Options options;
    if (!parseOptions(context.args, options)) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    RadiometerTarget target;
    if (!parseRadiometerTarget(options.radiometer, target)) {
        std::fprintf(stderr, "kalto-tool voltages: no usable radiometer address in '%s'\n", options.radiometer.c_str());
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);

    catchStopSignals();
    ToolDisplay display;
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(options.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(options.password)));
    com.Start_LAN_Client();
    ConnectionProcedure procedure(com);
    procedure.Start();
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!procedure.waitUntilFinished(std::chrono::milliseconds(100)) && !stopRequested() &&
           std::chrono::steady_clock::now() < giveUpAt) {
    }
    if (stopRequested() || !procedure.connected()) {
        com.Stop_LAN_Client();
        if (!stopRequested()) std::fprintf(stderr, "kalto-tool voltages: the radiometer does not answer\n");
        return 1;
    }

    VoltageMonitor monitor;
    VoltageRecording recording(com, monitor);
    recording.run(options.plan, stopFlag(), showProgress);
    const LinkState state = com.snapshot();
    com.Stop_LAN_Client();
    if (::isatty(STDERR_FILENO)) std::fputc('\n', stderr);

    if (monitor.samples() == 0) {
        printMessage(kNoSamplesMessage);
        return 1;
    }
    const std::string name = vltFileName(options.out);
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

} // namespace

KALTO_TOOL_COMMAND(voltages, "voltages", kUsage, runVoltages);

} // namespace kalto::tool
