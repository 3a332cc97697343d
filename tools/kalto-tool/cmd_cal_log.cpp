// kalto-tool cal-log: the sky-tip calibrations of the working directory's CAL.LOG (or of
// the one in the LOG directory named), one line per calibration and channel, as the
// inspection window reads them. Exit 2 when the log ends in a damaged record.
#include <cstdio>
#include <string>
#include <vector>
#include "app/work_dirs.h"
#include "calibration/cal_inspection.h"
#include "calibration/cal_log_reader.h"
#include "calibration/cal_texts.h"
#include "command.h"
#include "common/operator_message.h"
#include "fileio/files.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "cal-log [--circular] [LOG_DIRECTORY]";

const char* statusName(int32_t status) {
    switch (status) {
    case kSkyTipSuccess: return "success";
    case kSkyTipInterference: return "interference";
    default: return "failed";
    }
}

int runCalLog(const CommandContext& context) {
    bool circular = false;
    std::vector<std::string> rest;
    for (const std::string& arg : context.args) {
        if (arg == "--circular") circular = true;
        else rest.push_back(arg);
    }
    if (rest.size() > 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    std::string directory = rest.empty() ? dirs.log : rest.front();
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
    inspection.setCircular(circular);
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
        return 2;
    }
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(calLog, "cal-log", kUsage, runCalLog);

} // namespace kalto::tool
