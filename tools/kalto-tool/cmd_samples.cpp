// kalto-tool samples: the sample time of every record of the data files named, one line
// "<file>\t<kind>\t<time>" each (seconds since 2001), for scripts that check which
// samples a run kept, lost or stored twice.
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

int runSamples(const CommandContext& context, const std::vector<std::string>& paths) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    int status = kExitDone;
    for (const auto& path : paths) {
        const DataFileSummary summary = summarizeDataFile(files(), path);
        const auto times = recordTimesOf(files(), path);
        if (!times) {
            std::fprintf(stderr, "kalto-tool samples: '%s' is missing, not a data file or inconsistent\n",
                         path.c_str());
            status = kExitFailed;
            continue;
        }
        for (const int32_t t : *times) std::printf("%s\t%s\t%d\n", path.c_str(), kindName(summary.kind), t);
    }
    return status;
}

CommandWork declareSamples(CLI::App& command) {
    auto paths = std::make_shared<std::vector<std::string>>();
    command.add_option("FILE", *paths, "Data files")->required();
    return [paths](const CommandContext& context) { return runSamples(context, *paths); };
}

} // namespace

KALTO_TOOL_COMMAND(samples, "samples",
                   "One line per record of data files: file, kind, time in seconds since 2001", declareSamples);

} // namespace kalto::tool
