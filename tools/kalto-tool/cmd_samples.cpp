// kalto-tool samples: the sample time of every record of the data files named, one line
// "<file>\t<kind>\t<time>" each (seconds since 2001), for scripts that check which
// samples a run kept, lost or stored twice.
#include <cstdio>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/data_file_info.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "samples FILE...   (one line per record: file, kind, time in seconds since 2001)";

int runSamples(const CommandContext& context) {
    if (context.args.empty()) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    int status = 0;
    for (const auto& path : context.args) {
        const DataFileSummary summary = summarizeDataFile(files(), path);
        const auto times = recordTimesOf(files(), path);
        if (!times) {
            std::fprintf(stderr, "kalto-tool samples: '%s' is missing, not a data file or inconsistent\n",
                         path.c_str());
            status = 1;
            continue;
        }
        for (const int32_t t : *times) std::printf("%s\t%s\t%d\n", path.c_str(), kindName(summary.kind), t);
    }
    return status;
}

} // namespace

KALTO_TOOL_COMMAND(samples, "samples", kUsage, runSamples);

} // namespace kalto::tool
