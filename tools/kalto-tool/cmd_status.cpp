// kalto-tool status: connects to the radiometer PC like the main window does (password
// status, identity, one status request) and prints the main window's status lines; with
// --serial it runs the serial connection on one device instead and prints what the
// identification sequence filled.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "operator_text.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "common/ipv4.h"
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

// What the main window would show, kept as texts. Display steps arrive one at a time.
class StatusLines final : public LinkDisplay {
public:
    // The connection text is replaced with each call and starts as "TCP / IP: "; fail prints it as
    // the one stdout line when the link or the status request fails.
    void showConnectionText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        connection_ = text;
    }
    void showMessage(const std::string& text) override { note(text); }
    void showAlert(const std::string& text) override { note(text); }
    void showWrongPassword() override { note("Your user password is not correct!"); }
    // Only the mode part of the status bar is kept; its first text is ignored.
    void showStatusBar(const std::string&, const std::string& mode) override {
        std::lock_guard lock(mutex_);
        mode_ = mode;
    }
    void showStatus(const LinkState& state) override { followMode(state); }
    void refreshMeasurementState() override {}
    // mode_ changes only when modeFieldText has a text for the operating mode; an unknown mode
    // leaves the previous text, at first the disconnected one.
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
    // Returns a copy taken under the lock, so the caller can go through it while link threads
    // still add messages.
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

// Starts from a default-constructed HostConfig, not from HostConfig::defaultsFor as send-batch
// does, and loads the work directory's configuration over it.
HostConfig configuredSettings(const std::string& workdir) {
    HostConfig config;
    const WorkDirs dirs = WorkDirs::below(workdir);
    Files quietFiles(dirs.log);
    loadConfig(quietFiles, dirs, config);
    return config;
}

// Loads the configuration again at each call.
TemperatureUnit configuredUnit(const std::string& workdir) {
    return temperatureUnitFromSetting(configuredSettings(workdir).temperatureUnit);
}

struct Options {
    RadiometerTarget radiometer;
    std::string password;
    std::string device;
    SerialConnectionSettings serial;
};

// The serial connection on one device. A two-line cable needs no handshake lines, so the
// cable check (DSR following DTR) is not made when the cable is given as two-line: a
// pseudo-terminal has no modem lines at all.
int runSerialStatus(const CommandContext& context, const Options& o) {
    // The configuration gives the station position and the pointing model terms that the
    // identification sequence sends.
    const HostConfig config = configuredSettings(context.workdir);
    SerialConnectionSettings settings = o.serial;
    // A two-line cable always skips the DSR check, even without --skip-cable-check.
    settings.skipCableCheck = settings.skipCableCheck || settings.cableMode == kCableTwoLine;
    // The pointing model counts as enabled only when the setting is exactly 1.
    settings.identification = {config.longitude, config.latitude, config.pointingModelEnabled == 1,
                               {config.pointingAW, config.pointingAN, config.pointingCA, config.pointingIE,
                                config.pointingIA}};
    auto port = openComDevice(o.device);
    // A device that cannot be opened is reported on stdout and ends the command with status 1.
    if (!port) {
        std::printf("'%s' is not available on this host!\n", o.device.c_str());
        return 1;
    }
    SystemDayClock clock;
    std::mutex portLock;
    const SerialConnectionOutcome outcome = connectSerialPort(*port, clock, portLock, settings, {});
    // On failure the outcome's results text is the only line printed.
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

// Prints the connection line to stdout and the collected operator messages to stderr, then returns
// 1.
int fail(const StatusLines& lines) {
    std::printf("%s\n", lines.connection().c_str());
    printMessages(lines);
    return 1;
}

int runStatus(const CommandContext& context, const Options& o) {
    // With --serial the option group leaves the radiometer target unset, so the serial path takes
    // over and the LAN is never started.
    if (!o.device.empty()) return runSerialStatus(context, o);

    StatusLines lines;
    EthernetCom com;
    com.setDisplay(&lines);
    com.setRadiometerAddress(o.radiometer.address, o.radiometer.port);
    // An empty password sends checksum 0; any other is converted from UTF-8 to CP1252 before its
    // checksum is taken.
    com.setUserPasswordChecksum(o.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(o.password)));
    com.Start_LAN_Client();

    ConnectionProcedure procedure(com);
    procedure.Start();
    // One wait of at most two minutes, with no check for stop signals; a procedure not connected
    // by then counts as failed.
    procedure.waitUntilFinished(std::chrono::minutes(2));
    if (!procedure.connected()) return fail(lines);

    // The reply counter before the request; if it has not moved after GET_GROUP_INFO, no status
    // reply came and the command fails.
    const uint32_t before = com.snapshot().statusReplies;
    com.Run_Command_When_Idle(GET_GROUP_INFO);
    // The snapshot is taken before the client stops, so the report works on the state the request
    // left.
    LinkState state = com.snapshot();
    com.Stop_LAN_Client();
    if (state.statusReplies == before) return fail(lines);

    // The mode is taken from the same snapshot the report prints, not from whatever the display
    // last showed.
    lines.followMode(state);
    // The report labels the line itself: "Mode: STANDBY", not "Mode: Mode: STANDBY".
    std::string mode = lines.mode();
    // rfind at position 0 tests for the prefix; erasing 6 characters drops "Mode: ", so "Mode:
    // STANDBY" becomes "STANDBY".
    if (mode.rfind("Mode: ", 0) == 0) mode.erase(0, 6);
    for (const auto& [label, text] : statusReport(state, configuredUnit(context.workdir), mode))
        std::printf("%s: %s\n", label.c_str(), text.c_str());
    printMessages(lines);
    return 0;
}

// The cable choices of the interface dialog, as typed on the command line.
const std::map<std::string, int> kCables{{"auto", kCableAuto}, {"6", kCableSixLine}, {"2", kCableTwoLine}};

CommandWork declareStatus(CLI::App& command) {
    auto o = std::make_shared<Options>();
    // require_option(1) on the group asks for exactly one of the radiometer option and --serial.
    auto* link = command.add_option_group("link", "The LAN or a serial device, one of them");
    addRadiometerOption(*link, o->radiometer);
    auto* serial = link->add_option("--serial", o->device, "Serial device (or sim:SOCKET of kalto-sim's null-modem)")
                       ->type_name("DEVICE");
    link->require_option(1);
    // A password belongs to the LAN login, so it is refused together with --serial.
    addPasswordOption(command, o->password)->excludes(serial);
    // The transformer maps "auto", "6" and "2" to the cable constants; like --baud and
    // --skip-cable-check, the option is refused without --serial.
    command.add_option("--cable", o->serial.cableMode, "Cable: auto-detect, six lines or two lines")
        ->type_name("auto|6|2")
        ->transform(CLI::CheckedTransformer(kCables).description(""))
        ->default_str("auto")
        ->needs(serial);
    command.add_option("--baud", o->serial.baud, "Baud rate")
        ->check(CLI::IsMember({38400, 57600, 115200}))
        ->capture_default_str()
        ->needs(serial);
    command.add_flag("--skip-cable-check", o->serial.skipCableCheck, "Do not check DSR following DTR")->needs(serial);
    return [o](const CommandContext& context) { return runStatus(context, *o); };
}

} // namespace

// The static registrar adds the command to the registry before main runs.
KALTO_TOOL_COMMAND(status, "status", "Connects as the main window does and prints its status lines", declareStatus);

} // namespace kalto::tool
