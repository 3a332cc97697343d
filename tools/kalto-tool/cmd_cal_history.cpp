// kalto-tool cal-history: a calibration history as the history window lists it, from a
// ".HIS" file or downloaded from the radiometer; with --entry one record as the
// "Calibration Results" window shows it.
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "calibration/cal_download.h"
#include "calibration/cal_history.h"
#include "calibration/cal_history_file.h"
#include "calibration/cal_record_texts.h"
#include "command.h"
#include "usage_errors.h"
#include "common/cp1252.h"
#include "common/operator_message.h"
#include "fileio/files.h"
#include "link/command_codes.h"
#include "link/password_checksum.h"
#include "radiometer_target.h"

namespace kalto::tool {

namespace {

// Exactly one of file and radiometer is given. entry -1 means show the list, not one record.
struct Arguments {
    std::string file;
    RadiometerTarget radiometer;
    std::string password;
    int receiver = 0;
    int entry = -1;
    bool circular = false;
};

// Returns exit code 1 so that callers can return the result directly.
int failure(const std::string& text) {
    std::fprintf(stderr, "kalto-tool cal-history: %s\n", text.c_str());
    return 1;
}

void printRecord(const CalibrationRecord& record, float ghz, bool circular) {
    for (const std::string& line : calRecordLines(record, ghz, circular)) std::printf("%s\n", line.c_str());
}

void printEntries(const std::vector<ReceiverHistoryReply::Entry>& entries) {
    for (const auto& e : entries) std::printf("%s\n", calHistoryEntryText(e.type, e.time).c_str());
}

int fromFile(const CommandContext& context, const Arguments& a) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const CalHistoryList list = loadCalHistoryList(files(), a.file);
    // Each state other than Loaded ends the command, with the first line of the matching operator
    // message.
    switch (list.state) {
    case CalHistoryList::State::Missing: return failure("no file " + a.file);
    case CalHistoryList::State::NotHistory: return failure(splitOperatorMessage(kNotCalHistoryMessage).line1);
    case CalHistoryList::State::TooLong: return failure(splitOperatorMessage(kCalHistoryTooLongMessage).line1);
    case CalHistoryList::State::Loaded: break;
    }
    const float ghz = calHistoryFrequency(a.file);
    if (a.entry >= 0) {
        // The index is checked against the list first. Example: 3 entries and --entry 3 gives
        // "entry 3 out of range (3 entries)".
        if (a.entry >= static_cast<int>(list.entries.size()))
            return failure("entry " + std::to_string(a.entry) + " out of range (" + std::to_string(list.entries.size()) +
                           " entries)");
        const auto record = loadCalHistoryRecord(files(), a.file, a.entry);
        if (!record) return failure("entry " + std::to_string(a.entry) + " could not be read");
        printRecord(*record, ghz, a.circular);
        return 0;
    }
    // When the list is empty, only an empty line is printed in place of the label.
    std::printf("%s\n", list.entries.empty() ? "" : calHistoryFileLabel(a.file).c_str());
    printEntries(list.entries);
    return 0;
}

int fromRadiometer(const Arguments& a) {
    // Without a password the checksum is 0; otherwise the UTF-8 text is converted to CP1252 before
    // the checksum.
    const CalRadiometer radiometer{a.radiometer.address, a.radiometer.port,
                                   a.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(a.password))};
    // With --entry the radiometer is asked for one record; otherwise for the receiver's history
    // list.
    const uint8_t code = a.entry >= 0 ? GET_CAL_HIST : GET_REC_HIST_DAT;
    const CalDownload download = downloadCalibrations(radiometer, code, a.receiver, a.entry);
    if (!download.connected) return failure("no connection: " + download.failure);
    // The receiver count comes only from the model in the download, so the range can be checked
    // only after connecting. The default receiver 0 always fails here.
    if (a.receiver < 1 || a.receiver > download.model.receivers)
        return failure("receiver " + std::to_string(a.receiver) + " not in 1.." + std::to_string(download.model.receivers));
    if (!download.reply) return failure("no reply: " + download.failure);
    // Receivers are numbered from 1 and frequencies are indexed from 0.
    const float ghz = download.model.frequencies[static_cast<size_t>(a.receiver - 1)];
    // The reply holds either one record or a history list, depending on the code that was sent.
    if (const auto* entry = std::get_if<CalibrationHistoryReply>(&*download.reply)) {
        printRecord(entry->record, ghz, download.model.circular);
        return 0;
    }
    const auto& history = std::get<ReceiverHistoryReply>(*download.reply);
    CalHistoryState state;
    state.download(true);
    // A refused list ends with a message sized by the number of entries.
    if (state.takeDownload(history, ghz) == CalHistoryState::Taken::Refused)
        return failure(splitOperatorMessage(CalHistoryState::refusalMessage(history.entries.size())).line1);
    std::printf("%s\n", downloadedHistoryLabel(ghz).c_str());
    printEntries(state.entries());
    return 0;
}

CommandWork declareCalHistory(CLI::App& command) {
    auto a = std::make_shared<Arguments>();
    auto* source = command.add_option_group("source", "A history file or a radiometer, one of them");
    source->add_option("FILE", a->file, "A calibration history file (.HIS)")->type_name("FILE.HIS");
    addRadiometerOption(*source, a->radiometer);
    // Exactly one of FILE and the radiometer option must be given.
    source->require_option(1);
    command.add_option("--entry", a->entry, "Show this record of the history (0 is the first) instead of the list")
        ->type_name("K")
        ->check(inRange(0, std::numeric_limits<int>::max()));
    command.add_option("--receiver", a->receiver, "The receiver whose history the radiometer sends")
        ->type_name("R");
    addPasswordOption(command, a->password);
    command.add_flag("--circular", a->circular, "Name the polarisations lcp/rcp instead of h/v (history files)");
    // An empty file name means the radiometer was chosen.
    return [a](const CommandContext& context) { return a->file.empty() ? fromRadiometer(*a) : fromFile(context, *a); };
}

} // namespace

KALTO_TOOL_COMMAND(calHistory, "cal-history", "A calibration history, from a file or from the radiometer",
                   declareCalHistory);

} // namespace kalto::tool
