// kalto-tool daily: the concatenation dialog's daily run over a directory, waiting
// until every daily join has finished.
#include <cstdio>
#include <sys/stat.h>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/back_threads.h"
#include "datafiles/concat_multi_files.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "daily [--recursive] [--delete-hourly] DIR";

int runDaily(const CommandContext& context) {
    bool recursive = false, deleteHourly = false;
    std::vector<std::string> rest;
    for (const auto& a : context.args) {
        if (a == "--recursive") recursive = true;
        else if (a == "--delete-hourly") deleteHourly = true;
        else rest.push_back(a);
    }
    if (rest.size() != 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    struct stat st{};
    if (stat(rest[0].c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "kalto-tool daily: '%s' is not a directory\n", rest[0].c_str());
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    TBackThreads& pool = backThreads();
    pool.setDialogDeleteHourly(deleteHourly);
    TConcatMultiFiles run(pool, files());
    run.start(rest[0], recursive, nullptr);
    run.wait();
    pool.waitForPendingJobs();
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(daily, "daily", kUsage, runDaily);

} // namespace kalto::tool
