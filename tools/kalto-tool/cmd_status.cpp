// kalto-tool status: connects to the radiometer PC like the main window does (password
// status, identity, one status request) and prints the main window's status lines; with
// --serial it runs the serial connection on one device instead and prints what the
// identification sequence filled.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "operator_text.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "common/ipv4.h"
#include "common/leading_number.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/host_address.h"
#include "link/mode_table.h"
#include "link/password_checksum.h"
#include "link/status_report.h"
#include "link/serial/day_clock.h"
#include "link/serial/serial_connection.h"
#include "link/serial/serial_status_report.h"
#include "link/serial/com_device.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "status --radiometer HOST[:PORT] [--password TEXT] | status --serial DEVICE [--cable auto|6|2] "
                                "[--baud 38400|57600|115200] [--skip-cable-check]";

// What the main window would show, kept as texts. Display steps arrive one at a time.
class StatusLines final : public LinkDisplay {
public:
    void showConnectionText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        connection_ = text;
    }
    void showMessage(const std::string& text) override { note(text); }
    void showAlert(const std::string& text) override { note(text); }
    void showWrongPassword() override { note("Your user password is not correct!"); }
    void showStatusBar(const std::string&, const std::string& mode) override {
        std::lock_guard lock(mutex_);
        mode_ = mode;
    }
    void showStatus(const LinkState& state) override { followMode(state); }
    void refreshMeasurementState() override {}
    void followMode(const LinkState& state) {
        std::lock_guard lock(mutex_);
        if (const auto text = modeFieldText(state.status.operatingMode)) mode_ = std::string(*text);
    }

    std::string connection() const {
        std::lock_guard lock(mutex_);
        return connection_;
    }
    std::string mode() const {
        std::lock_guard lock(mutex_);
        return mode_;
    }
    std::vector<std::string> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    void note(const std::string& text) {
        std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }
    mutable std::mutex mutex_;
    std::string connection_ = "TCP / IP: ";
    std::string mode_ = std::string(kModeDisconnected);
    std::vector<std::string> messages_;
};

HostConfig configuredSettings(const std::string& workdir) {
    HostConfig config;
    const WorkDirs dirs = WorkDirs::below(workdir);
    Files quietFiles(dirs.log);
    loadConfig(quietFiles, dirs, config);
    return config;
}

TemperatureUnit configuredUnit(const std::string& workdir) {
    return temperatureUnitFromSetting(configuredSettings(workdir).temperatureUnit);
}

struct SerialArguments {
    std::string device;
    SerialConnectionSettings settings;
};

bool parseSerialArguments(const std::vector<std::string>& args, SerialArguments& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--serial" && hasValue) {
            out.device = args[++i];
        } else if (args[i] == "--cable" && hasValue) {
            const std::string v = args[++i];
            if (v == "auto") out.settings.cableMode = kCableAuto;
            else if (v == "6") out.settings.cableMode = kCableSixLine;
            else if (v == "2") out.settings.cableMode = kCableTwoLine;
            else return false;
        } else if (args[i] == "--baud" && hasValue) {
            const std::string v = args[++i];
            if (v != "38400" && v != "57600" && v != "115200") return false;
            out.settings.baud = std::stoi(v);
        } else if (args[i] == "--skip-cable-check") {
            out.settings.skipCableCheck = true;
        } else {
            return false;
        }
    }
    return !out.device.empty();
}

// The serial connection on one device. A two-line cable needs no handshake lines, so the
// cable check (DSR following DTR) is not made when the cable is given as two-line: a
// pseudo-terminal has no modem lines at all.
int runSerialStatus(const CommandContext& context) {
    SerialArguments serial;
    if (!parseSerialArguments(context.args, serial)) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const HostConfig config = configuredSettings(context.workdir);
    auto& settings = serial.settings;
    settings.skipCableCheck = settings.skipCableCheck || settings.cableMode == kCableTwoLine;
    settings.identification = {config.longitude, config.latitude, config.pointingModelEnabled == 1,
                               {config.pointingAW, config.pointingAN, config.pointingCA, config.pointingIE,
                                config.pointingIA}};
    auto port = openComDevice(serial.device);
    if (!port) {
        std::printf("'%s' is not available on this host!\n", serial.device.c_str());
        return 1;
    }
    SystemDayClock clock;
    std::mutex portLock;
    const SerialConnectionOutcome outcome = connectSerialPort(*port, clock, portLock, settings, {});
    if (!outcome.connected()) {
        std::printf("%s\n", outcome.resultsText.c_str());
        return 1;
    }
    std::printf("Cable: %s\n", outcome.setUp.cable.twoLine ? "2 Lines" : "6 Lines");
    for (const auto& [label, text] : serialStatusReport(*outcome.identity, temperatureUnitFromSetting(config.temperatureUnit)))
        std::printf("%s: %s\n", label.c_str(), text.c_str());
    for (const auto& name : outcome.identity->batchNames) std::printf("Batch definition: %s\n", name.c_str());
    return 0;
}

// Operator messages (warnings, alarms, refusals) go to standard error.
void printMessages(const StatusLines& lines) {
    for (const auto& message : lines.messages()) printMessage(message);
}

int fail(const StatusLines& lines) {
    std::printf("%s\n", lines.connection().c_str());
    printMessages(lines);
    return 1;
}

int runStatus(const CommandContext& context) {
    for (const auto& arg : context.args)
        if (arg == "--serial") return runSerialStatus(context);
    std::string radiometer;
    std::string password;
    const auto& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--radiometer" && i + 1 < args.size()) radiometer = args[++i];
        else if (args[i] == "--password" && i + 1 < args.size()) password = args[++i];
        else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    RadiometerTarget target;
    if (radiometer.empty() || !parseRadiometerTarget(radiometer, target)) {
        std::fprintf(stderr, "kalto-tool status: no usable radiometer address in '%s'\n", radiometer.c_str());
        return 1;
    }

    StatusLines lines;
    EthernetCom com;
    com.setDisplay(&lines);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(password)));
    com.Start_LAN_Client();

    ConnectionProcedure procedure(com);
    procedure.Start();
    procedure.waitUntilFinished(std::chrono::minutes(2));
    if (!procedure.connected()) return fail(lines);

    const uint32_t before = com.snapshot().statusReplies;
    com.Run_Command_When_Idle(GET_GROUP_INFO);
    LinkState state = com.snapshot();
    com.Stop_LAN_Client();
    if (state.statusReplies == before) return fail(lines);

    lines.followMode(state);
    // The report labels the line itself: "Mode: STANDBY", not "Mode: Mode: STANDBY".
    std::string mode = lines.mode();
    if (mode.rfind("Mode: ", 0) == 0) mode.erase(0, 6);
    for (const auto& [label, text] : statusReport(state, configuredUnit(context.workdir), mode))
        std::printf("%s: %s\n", label.c_str(), text.c_str());
    printMessages(lines);
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(status, "status", kUsage, runStatus);

} // namespace kalto::tool
