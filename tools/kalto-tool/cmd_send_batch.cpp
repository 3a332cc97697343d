// kalto-tool send-batch: sends an MBF or a single MDF to the radiometer as the send
// window does, then polls the measurement as the main window does and stores its data
// files through the measurement session. kalto-tool record: the same without sending, for
// a measurement already running (this host restarted, or another one started it).
// kalto-tool example-batch: the example definitions.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "command.h"
#include "operator_text.h"
#include "progress_line.h"
#include "radiometer_target.h"
#include "stop_signals.h"
#include "common/cp1252.h"
#include "common/operator_message.h"
#include "datafiles/dir_listing.h"
#include "fileio/files.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "measdef/control/example_definitions.h"
#include "measdef/control/measurement_info_texts.h"
#include "measdef/control/measurement_session.h"
#include "measdef/control/send_window.h"

namespace kalto::tool {

namespace {

// The RepeatLAN timer's period: a failed exchange is tried again after it.
constexpr auto kRepeatAfter = std::chrono::seconds(5);

// On a terminal, the measurement's progress stands below the lines printed so far.
ProgressLine& progressLine() {
    static ProgressLine line;
    return line;
}

void printLine(const std::string& text) {
    progressLine().clear();
    printMessage(text, stdout);
}

// Operator messages to standard error, below the progress line.
void printNote(const std::string& text) {
    progressLine().clear();
    printMessage(text);
}

// The operator messages of the link go to stderr; a failed exchange arms the retry.
class ToolDisplay final : public LinkDisplay {
public:
    void showMessage(const std::string& text) override { printNote(text); }
    void showAlert(const std::string& text) override { printNote(text); }
    void showWrongPassword() override { printNote("Your user password is not correct!"); }
    void startRepeatTimer() override {
        std::lock_guard lock(mutex_);
        retryAt_ = std::chrono::steady_clock::now() + kRepeatAfter;
    }
    bool retryDue() {
        std::lock_guard lock(mutex_);
        if (!retryAt_ || std::chrono::steady_clock::now() < *retryAt_) return false;
        retryAt_.reset();
        return true;
    }

private:
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
};

// What the session reports, printed; the main loop reads the outcome.
class SessionPrinter final : public MeasurementSession::Listener {
public:
    void transferAccepted() override { printLine(kBatchTransferred); }
    void transferFailed(const std::string& message) override {
        printNote(message);
        failed_ = true;
    }
    void accessRefused(ExchangeFailure why) override {
        printNote(why == ExchangeFailure::WrongPassword ? "The radiometer refused the user password."
                                                           : "Another client holds the radiometer.");
        failed_ = true;
    }
    void newFiles(const MeasurementInformation& info) override {
        const MeasurementInfoTexts t = measurementInfoTexts(info);
        {
            std::lock_guard lock(mutex_);
            current_ = t.currentMdf + ", repetition " + t.repetition;
        }
        std::string names;
        for (const std::string& n : t.mdfList) names += (names.empty() ? "" : ", ") + n;
        printLine("Measurement: " + t.currentMdf + ", repetition " + t.repetition + ", duration " + t.duration +
                  ", files " + t.fileName);
        printLine("MDFs: " + names);
    }
    void stored(const StoredFile& file) override {
        ++storedFiles_;
        printLine((file.recovered ? "Recovered: " : "Stored: ") + file.path);
    }
    void storageMessage(const std::string& message) override { printNote(message); }
    void measurementFinished() override {
        printLine("Measurement finished!");
        finished_ = true;
    }
    void leftOut(const std::string& entry) override { printNote("Not transferred: " + entry); }

    bool failed() const { return failed_; }
    bool finished() const { return finished_; }
    // "<MDF>, repetition <n>: <k> files stored": what the progress line shows.
    std::string progress() const {
        std::lock_guard lock(mutex_);
        return (current_.empty() ? std::string("Waiting for the measurement") : current_) + ": " +
               std::to_string(storedFiles_) + " files stored";
    }

private:
    mutable std::mutex mutex_;
    std::string current_;
    std::atomic<int> storedFiles_{0};
    std::atomic<bool> failed_{false};
    std::atomic<bool> finished_{false};
};

struct Options {
    RadiometerTarget radiometer;
    std::string password;
    bool untilFinished = false;
    std::string file; // empty: store what the radiometer measures now, send nothing
};

StorageSettings storageSettings(const WorkDirs& dirs, const HostConfig& config) {
    StorageSettings s;
    s.dirs.temp = dirs.temp;
    s.dirs.data = config.dataDirectory.empty() ? dirs.data : config.dataDirectory;
    if (s.dirs.data.back() != '/') s.dirs.data += '/';
    s.autoAscii = config.autoAscii != 0;
    return s;
}

// Runs the measurement timer until the measurement ends (with --until-finished), a
// signal stops the tool, or the radiometer refuses the batch or this host.
void poll(EthernetCom& com, MeasurementSession& session, ToolDisplay& display, const SessionPrinter& printer,
          bool untilFinished) {
    auto nextPoll = std::chrono::steady_clock::now();
    while (!stopRequested() && !printer.failed() && !(untilFinished && printer.finished())) {
        if (display.retryDue()) com.Queue_Retry_Command();
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextPoll) {
            nextPoll = now + std::chrono::milliseconds(session.pollTick().value_or(500));
            progressLine().show(printer.progress());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    progressLine().clear();
}

// send-batch and record: connects, sends the batch if there is one, then stores the
// measurement's samples as the main window does, also those of a measurement that was
// running before this host (re)started.
int runMeasurementRoad(const CommandContext& context, const char* command, bool sendsBatch, const Options& options) {
    const RadiometerTarget& target = options.radiometer;

    const WorkDirs dirs = WorkDirs::below(context.workdir);
    createDirectories(dirs.working);
    dirs.create();
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, config);

    // The file as the send window takes it.
    HeldBatch held;
    if (sendsBatch) {
        const UseFileOutcome loaded = useBatchFile(files, options.file, held);
        if (!loaded.panelMessage.empty()) {
            printNote(loaded.panelMessage);
            return 1;
        }
        for (size_t i = 0; i < held.batch.checkLines.size(); ++i)
            printLine((i < held.batch.contentNames.size() ? held.batch.contentNames[i] + " " : std::string()) +
                      held.batch.checkLines[i]);
        if (!loaded.sendNow) {
            printNote(loaded.operatorMessage);
            return 1;
        }
    }

    catchStopSignals();
    ToolDisplay display;
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(options.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(options.password)));

    DirectUiBridge ui;
    SessionPrinter printer;
    MeasurementSession::Setup setup;
    setup.storage = storageSettings(dirs, config);
    setup.logDirectory = dirs.log;
    MeasurementSession session(files, com, ui, printer, setup);
    if (session.role() != MeasurementSession::Role::Storing) {
        std::fprintf(stderr, "kalto-tool %s: %s\n", command, session.watchReason().c_str());
        return 1;
    }
    session.recoverTemporaryFiles();
    com.Start_LAN_Client();

    ConnectionProcedure procedure(com);
    procedure.Start();
    // A signal during the connection ends the tool without sending anything.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!procedure.waitUntilFinished(std::chrono::milliseconds(100)) && !stopRequested() &&
           std::chrono::steady_clock::now() < giveUpAt) {
    }
    int status = 0;
    if (stopRequested()) {
        status = 1;
    } else if (!procedure.connected()) {
        std::fprintf(stderr, "kalto-tool %s: the radiometer does not answer\n", command);
        status = 1;
    } else if (sendsBatch &&
               session.transfer(held, pointingModelOf(config)) != MeasurementSession::TransferRequest::Queued) {
        printNote("Not connected to radiometer!| |No Connection");
        status = 1;
    } else {
        poll(com, session, display, printer, options.untilFinished);
        if (printer.failed()) status = 1;
    }

    com.Stop_LAN_Client();
    while (com.workersRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Stopped by a signal, the measurement goes on on the radiometer; only the files of
    // this host are finished.
    session.finishFiles();
    session.flush();
    return status;
}

// send-batch and record share their options; send-batch also takes the file it sends.
CommandWork declareMeasurementRoad(CLI::App& command, const char* name, bool sendsBatch) {
    auto o = std::make_shared<Options>();
    addRadiometerOption(command, o->radiometer)->required();
    addPasswordOption(command, o->password);
    command.add_flag("--until-finished", o->untilFinished, "End when the measurement has finished (else: Ctrl-C)");
    if (sendsBatch)
        command.add_option("FILE", o->file, "The batch or the single definition sent")
            ->type_name("FILE.MBF|FILE.MDF")
            ->required();
    return [o, name, sendsBatch](const CommandContext& context) {
        return runMeasurementRoad(context, name, sendsBatch, *o);
    };
}

CommandWork declareSendBatch(CLI::App& command) { return declareMeasurementRoad(command, "send-batch", true); }

CommandWork declareRecord(CLI::App& command) { return declareMeasurementRoad(command, "record", false); }

int runExampleBatch(const CommandContext& context, const std::string& given) {
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, config);
    const std::string directory = given.empty() ? config.mdfDirectory : given;
    createDirectories(directory.back() == '/' ? directory : directory + "/");
    for (const std::string& path : writeExampleDefinitions(files, directory)) printLine("Written: " + path);
    return 0;
}

CommandWork declareExampleBatch(CLI::App& command) {
    auto directory = std::make_shared<std::string>();
    command.add_option("DIR", *directory, "Directory written (default: the MDF/MBF directory of the configuration)");
    return [directory](const CommandContext& context) { return runExampleBatch(context, *directory); };
}

} // namespace

KALTO_TOOL_COMMAND(send_batch, "send-batch", "Sends a batch to the radiometer and stores the measurement's data files",
                   declareSendBatch);
KALTO_TOOL_COMMAND(record, "record", "Stores the data files of the measurement the radiometer runs now", declareRecord);
KALTO_TOOL_COMMAND(example_batch, "example-batch", "Writes the example definitions and EXAMPLES.MBF",
                   declareExampleBatch);

} // namespace kalto::tool
