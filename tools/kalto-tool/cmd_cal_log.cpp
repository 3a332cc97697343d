// kalto-tool cal-log: the sky-tip calibrations of the working directory's CAL.LOG (or of
// the one in the LOG directory named), one line per calibration and channel, as the
// inspection window reads them. A log that ends in a damaged record lists what it holds
// before it and fails (exit 1), as every failed piece of work does.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "calibration/cal_inspection.h"
#include "calibration/cal_log_reader.h"
#include "calibration/cal_texts.h"
#include "command.h"
#include "common/operator_message.h"
#include "fileio/files.h"

namespace kalto::tool {

namespace {

const char* statusName(int32_t status) {
    switch (status) {
    case kSkyTipSuccess: return "success";
    case kSkyTipInterference: return "interference";
    default: return "failed";
    }
}

struct Options {
    bool circular = false;
    std::string directory;
};

int runCalLog(const CommandContext& context, const Options& o) {
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    std::string directory = o.directory.empty() ? dirs.log : o.directory;
    if (!directory.empty() && directory.back() != '/') directory += '/';
    const CalLog log = loadCalLog(files(), directory);
    if (log.state == CalLog::State::Missing) {
        std::fprintf(stderr, "kalto-tool cal-log: no %s%s\n", directory.c_str(), kCalLogName);
        return 1;
    }
    const OperatorMessage message = splitOperatorMessage(log.message);
    if (log.state == CalLog::State::Invalid) {
        std::fprintf(stderr, "kalto-tool cal-log: %s %s\n", message.line1.c_str(), message.line2.c_str());
        return 1;
    }
    std::printf("Receivers: %d\n", log.header.receivers);
    std::printf("Calibrations: %zu (header: %d)\n", log.records.size(), log.header.records);
    CalInspection inspection;
    inspection.setCircular(o.circular);
    inspection.load(log);
    for (size_t r = 0; r < log.records.size(); ++r) {
        const SkyTipRecord& record = log.records[r];
        std::printf("%s  k=%d\n", calTimeText(record.time).c_str(), record.airmassPoints);
        for (int c = 0; c < record.channels; ++c)
            std::printf("  %s  gain %10.8f V/K  Tsys %6.1f K  Tnoise %6.1f K  chi2 %5.2f  %s\n",
                        inspection.channelText(c).c_str(), record.gain[c], record.systemTemperature[c],
                        record.noiseTemperature[c], record.chi2[c], statusName(record.status[c]));
    }
    if (!log.message.empty()) {
        std::fprintf(stderr, "kalto-tool cal-log: %s %s\n", message.line1.c_str(), message.line2.c_str());
        return 1;
    }
    return 0;
}

CommandWork declareCalLog(CLI::App& command) {
    auto o = std::make_shared<Options>();
    command.add_option("LOG_DIRECTORY", o->directory, "Directory of the CAL.LOG (default: LOG of the working directory)")
        ->type_name("DIR");
    command.add_flag("--circular", o->circular, "Name the channels lcp/rcp instead of h/v");
    return [o](const CommandContext& context) { return runCalLog(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(calLog, "cal-log", "The sky-tip calibrations of a CAL.LOG",
                   declareCalLog);

} // namespace kalto::tool
