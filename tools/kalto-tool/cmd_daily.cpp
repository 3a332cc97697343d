// kalto-tool daily: the concatenation dialog's daily run over a directory, waiting
// until every daily join has finished.
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/back_threads.h"
#include "datafiles/concat_multi_files.h"

namespace kalto::tool {

namespace {

struct Options {
    bool recursive = false;
    bool deleteHourly = false;
    std::string directory;
};

int runDaily(const CommandContext& context, const Options& o) {
    struct stat st{};
    if (stat(o.directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "kalto-tool daily: '%s' is not a directory\n", o.directory.c_str());
        return kExitFailed;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    TBackThreads& pool = backThreads();
    pool.setDialogDeleteHourly(o.deleteHourly);
    TConcatMultiFiles run(pool, files());
    run.start(o.directory, o.recursive, nullptr);
    run.wait();
    pool.waitForPendingJobs();
    return kExitDone;
}

CommandWork declareDaily(CLI::App& command) {
    auto o = std::make_shared<Options>();
    command.add_option("DIR", o->directory, "Directory of hourly data files")->required();
    command.add_flag("--recursive", o->recursive, "Also the directories below DIR");
    command.add_flag("--delete-hourly", o->deleteHourly, "Delete the hourly files once joined");
    return [o](const CommandContext& context) { return runDaily(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(daily, "daily", "Joins the hourly data files of a directory into daily files", declareDaily);

} // namespace kalto::tool
