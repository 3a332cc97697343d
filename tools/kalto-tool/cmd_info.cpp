// kalto-tool info: what a data file is, how many samples it holds and whether it is
// consistent, for each file named.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/data_file_info.h"

namespace kalto::tool {

namespace {

void printTime(const char* label, const CalendarTime& t) {
    // The year is zero-padded to four digits and the other fields to two, in year-month-day
    // hour:minute:second order.
    std::printf("%s: %04d-%02d-%02d %02d:%02d:%02d\n", label, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

int runInfo(const CommandContext& context, const std::vector<std::string>& paths) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    int status = kExitDone;
    bool first = true;
    for (const auto& path : paths) {
        const DataFileSummary s = summarizeDataFile(files(), path);
        // An unopenable file only prints an error. It does not use up the first flag, so no blank
        // line comes before the first file that is printed.
        if (!s.exists) {
            std::fprintf(stderr, "kalto-tool info: cannot open '%s'\n", path.c_str());
            status = kExitFailed;
            continue;
        }
        // A blank line goes only between file reports, never before the first.
        if (!first) std::printf("\n");
        first = false;
        std::printf("File: %s\n", path.c_str());
        std::printf("Kind: %s\n", kindName(s.kind));
        std::printf("Samples: %d\n", s.count);
        // The frequency count is printed only for the BRT, TRK and HKD kinds.
        if (s.kind == DataFileKind::BRT || s.kind == DataFileKind::TRK || s.kind == DataFileKind::HKD)
            std::printf("Frequencies: %u\n", s.frequencyCount);
        std::printf("Consistent: %s\n", s.consistent ? "yes" : "no");
        // Scripts catch unknown and damaged files by the exit status.
        if (s.kind == DataFileKind::Unknown || !s.consistent) status = kExitFailed;
        // The time span is printed only for consistent files; inconsistent ones show their kind,
        // count and "Consistent: no".
        if (s.consistent) {
            printTime("First", s.first);
            printTime("Last", s.last);
        }
    }
    return status;
}

CommandWork declareInfo(CLI::App& command) {
    auto paths = std::make_shared<std::vector<std::string>>();
    command.add_option("FILE", *paths, "Data files")->required();
    return [paths](const CommandContext& context) { return runInfo(context, *paths); };
}

} // namespace

KALTO_TOOL_COMMAND(info, "info", "Kind, samples, consistency and time span of data files", declareInfo);

} // namespace kalto::tool
