// kalto-tool send-batch: sends an MBF or a single MDF to the radiometer as the send
// window does, then polls the measurement as the main window does and stores its data
// files with the live storage. kalto-tool example-batch: the example definitions.
#include <signal.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "command.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "common/ipv4.h"
#include "common/leading_number.h"
#include "common/operator_message.h"
#include "datafiles/dir_listing.h"
#include "datafiles/storage/live_storage.h"
#include "datafiles/storage/storage_lock.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/connection_procedure.h"
#include "link/ethernet_com.h"
#include "link/host_address.h"
#include "link/password_checksum.h"
#include "measdef/control/batch_transcription.h"
#include "measdef/control/example_definitions.h"
#include "measdef/control/measurement_control.h"
#include "measdef/control/measurement_info_texts.h"
#include "measdef/control/measurement_recorder.h"
#include "measdef/control/mode_display.h"
#include "measdef/control/mode_table.h"
#include "measdef/control/send_window.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage =
    "send-batch --radiometer HOST[:PORT] [--password TEXT] [--until-finished] FILE.MBF|FILE.MDF";
constexpr const char* kExampleUsage = "example-batch [DIR]   (example MDFs and EXAMPLES.MBF; default: the MDF/MBF directory)";

// The RepeatLAN timer's period: a failed exchange is tried again after it.
constexpr auto kRepeatAfter = std::chrono::seconds(5);

std::atomic<bool> stopRequested{false};

void requestStop(int) { stopRequested = true; }

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void printLine(const std::string& text, FILE* out = stdout) {
    static std::mutex printing;
    std::lock_guard lock(printing);
    std::fprintf(out, "%s\n", text.c_str());
    std::fflush(out);
}

// The operator messages of the link go to stderr; a failed exchange arms the retry.
class ToolDisplay final : public LinkDisplay {
public:
    void showMessage(const std::string& text) override { printLine(firstLine(text), stderr); }
    void showAlert(const std::string& text) override { printLine(firstLine(text), stderr); }
    void showWrongPassword() override { printLine("Your user password is not correct!", stderr); }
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
    static std::string firstLine(const std::string& text) {
        const auto bar = text.find('|');
        return bar == std::string::npos ? text : text.substr(0, bar);
    }
    std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
};

struct Options {
    std::string radiometer;
    std::string password;
    bool untilFinished = false;
    std::string file;
};

bool parseOptions(const std::vector<std::string>& args, Options& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--radiometer" && i + 1 < args.size()) o.radiometer = args[++i];
        else if (args[i] == "--password" && i + 1 < args.size()) o.password = args[++i];
        else if (args[i] == "--until-finished") o.untilFinished = true;
        else if (o.file.empty() && !args[i].empty() && args[i][0] != '-') o.file = args[i];
        else return false;
    }
    return !o.radiometer.empty() && !o.file.empty();
}

StorageSettings storageSettings(const WorkDirs& dirs, const HostConfig& config) {
    StorageSettings s;
    s.dirs.temp = dirs.temp;
    s.dirs.data = config.dataDirectory.empty() ? dirs.data : config.dataDirectory;
    if (s.dirs.data.back() != '/') s.dirs.data += '/';
    s.autoAscii = config.autoAscii != 0;
    return s;
}

// What the "Measurement" group would show at a new-file notice.
void printInformation(const MeasurementInformation& info) {
    const MeasurementInfoTexts t = measurementInfoTexts(info);
    std::string names;
    for (const std::string& n : t.mdfList) names += (names.empty() ? "" : ", ") + n;
    printLine("Measurement: " + t.currentMdf + ", repetition " + t.repetition + ", duration " + t.duration +
              ", files " + t.fileName);
    printLine("MDFs: " + names);
}

// Everything the reply listeners and the main loop share; the listeners run on the LAN
// thread, the loop on the main thread, one at a time under `mutex`.
struct Run {
    std::mutex mutex;
    LiveStorage* storage = nullptr;
    MeasurementRecorder* recorder = nullptr;
    ModeDisplay display;
    bool transferred = false;
    bool finished = false;

    void showMode(uint8_t mode) {
        if (!display.step(mode, {}).measurementFinished) return;
        printLine("Measurement finished!");
        storage->Close_Data_Files();
        finished = true;
    }
};

int runSendBatch(const CommandContext& context) {
    Options options;
    if (!parseOptions(context.args, options)) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    RadiometerTarget target;
    if (!parseRadiometerTarget(options.radiometer, target)) {
        std::fprintf(stderr, "kalto-tool send-batch: no usable radiometer address in '%s'\n", options.radiometer.c_str());
        return 1;
    }

    const WorkDirs dirs = WorkDirs::below(context.workdir);
    createDirectories(dirs.working);
    dirs.create();
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, config);

    // The file as the send window takes it.
    HeldBatch held;
    const UseFileOutcome loaded = useBatchFile(files, options.file, held);
    if (!loaded.panelMessage.empty()) {
        printLine(loaded.panelMessage, stderr);
        return 1;
    }
    for (size_t i = 0; i < held.batch.checkLines.size(); ++i)
        printLine((i < held.batch.contentNames.size() ? held.batch.contentNames[i] + " " : std::string()) +
                  held.batch.checkLines[i]);
    if (!loaded.sendNow) {
        printLine(splitOperatorMessage(loaded.operatorMessage).line1, stderr);
        return 1;
    }

    StorageLock lock(dirs.temp);
    if (!lock.held()) {
        std::fprintf(stderr, "kalto-tool send-batch: another program stores live data in %s\n", dirs.temp.c_str());
        return 1;
    }
    TempDataFiles temp(files, dirs.temp);
    LiveStorage storage(files, temp);
    storage.setSettings(storageSettings(dirs, config));
    for (const RescuedFile& r : storage.Recover_Temp_Files()) printLine("Recovered: " + r.to);
    storage.setStoredListener([](const StoredFile& f) { printLine("Stored: " + f.path); });
    MeasurementRecorder recorder(files, storage);
    recorder.setLogDirectory(dirs.log);

    Run run;
    run.storage = &storage;
    run.recorder = &recorder;

    catchStopSignals();
    ToolDisplay display;
    EthernetCom com;
    com.setDisplay(&display);
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(options.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(options.password)));

    const PointingModel pointing = pointingModelOf(config);
    com.setRequestPreparer(TRANSFER_MBF, [&](CommandArguments& args) {
        const TransferPayload payload = buildTransferPayload(files, held, pointing);
        for (const std::string& left : payload.leftOut) printLine("Not transferred: " + left, stderr);
        args.batchTransfer = payload.bytes;
    });
    com.addReplyListener(TRANSFER_MBF, [&](uint8_t, const Reply&) {
        std::lock_guard l(run.mutex);
        storage.Batch_Transferred();
        run.transferred = true;
        run.showMode(kModeAfterTransfer);
    });
    com.addReplyListener(SEND_MEAS_DATA, [&](uint8_t, const Reply& reply) {
        const auto* data = std::get_if<MeasurementDataReply>(&reply);
        if (!data) return;
        std::lock_guard l(run.mutex);
        if (recorder.handle(*data).newFiles && recorder.information()) printInformation(*recorder.information());
        run.showMode(data->status.operatingMode);
    });
    com.addReplyListener(GET_GROUP_INFO, [&](uint8_t, const Reply& reply) {
        const auto* status = std::get_if<StatusBlock>(&reply);
        if (!status) return;
        std::lock_guard l(run.mutex);
        run.showMode(status->operatingMode);
    });
    com.Start_LAN_Client();

    ConnectionProcedure procedure(com);
    procedure.Start();
    procedure.waitUntilFinished(std::chrono::minutes(2));
    if (!procedure.connected()) {
        std::fprintf(stderr, "kalto-tool send-batch: the radiometer does not answer\n");
        com.Stop_LAN_Client();
        return 1;
    }
    {
        const ChannelModel model = com.snapshot().model;
        const int n = std::clamp(model.receivers, 0, kMaxReceivers);
        const auto frequencies = std::span(model.frequencies).first(size_t(n));
        std::lock_guard l(run.mutex);
        storage.setFrequencies(frequencies);
        recorder.setChannels(n, frequencies);
        StorageSettings s = storage.settings();
        s.circular = model.circular;
        storage.setSettings(s);
        run.display.step(com.operatingMode().get(), {});
    }

    com.Queue_Command(TRANSFER_MBF);
    // The measurement timer: the request and the interval of the mode table.
    auto nextPoll = std::chrono::steady_clock::now();
    while (!stopRequested) {
        {
            std::lock_guard l(run.mutex);
            if (options.untilFinished && run.finished) break;
        }
        if (display.retryDue()) com.Queue_Retry_Command();
        const auto now = std::chrono::steady_clock::now();
        if (now >= nextPoll) {
            const ModeRow* row = findModeRow(com.operatingMode().get());
            if (row && com.linkUp() && !com.clientBlocked()) com.Queue_Command(row->pollCommand);
            nextPoll = now + std::chrono::milliseconds(row ? row->pollIntervalMs : 500);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    com.Stop_LAN_Client();
    while (com.workersRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        // Stopped by a signal, the measurement goes on on the radiometer; only the files
        // of this host are finished.
        std::lock_guard l(run.mutex);
        storage.Close_Data_Files();
    }
    return 0;
}

int runExampleBatch(const CommandContext& context) {
    if (context.args.size() > 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kExampleUsage);
        return 1;
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    Files files(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, config);
    const std::string directory = context.args.empty() ? config.mdfDirectory : context.args[0];
    createDirectories(directory.back() == '/' ? directory : directory + "/");
    for (const std::string& path : writeExampleDefinitions(files, directory)) printLine("Written: " + path);
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(send_batch, "send-batch", kUsage, runSendBatch);
KALTO_TOOL_COMMAND(example_batch, "example-batch", kExampleUsage, runExampleBatch);

} // namespace kalto::tool
