// kalto-tool daily: the concatenation dialog's daily run over a directory, waiting
// until every daily join has finished.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/back_threads.h"
#include "datafiles/background_ui.h"
#include "datafiles/concat_multi_files.h"
#include "progress_line.h"

namespace kalto::tool {

namespace {

// The dialog's progress bar as a progress line: the kind joined and the files handed on.
class DailyProgress final : public BackgroundUi {
public:
    // The kind is remembered so that later progress lines carry it as a prefix.
    void concatKind(const std::string& kind) override {
        // kind_ and line_ are touched by both overrides, so each override holds mutex_ for its
        // whole body.
        std::lock_guard lock(mutex_);
        kind_ = kind;
        line_.show(kind_);
    }
    void concatProgress(int position, int maximum) override {
        std::lock_guard lock(mutex_);
        // Worked example: kind "BRT", position 3, maximum 24 shows "BRT: 3 / 24 files".
        line_.show(kind_ + ": " + std::to_string(position) + " / " + std::to_string(maximum) + " files");
    }

private:
    std::mutex mutex_;
    std::string kind_;
    ProgressLine line_;
};

struct Options {
    bool recursive = false;
    bool deleteHourly = false;
    std::string directory;
};

int runDaily(const CommandContext& context, const Options& o) {
    struct stat st{};
    // A missing path or a path that is not a directory is refused before the pool or the log
    // directory is touched.
    if (stat(o.directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        std::fprintf(stderr, "kalto-tool daily: '%s' is not a directory\n", o.directory.c_str());
        return kExitFailed;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    TBackThreads& pool = backThreads();
    // The delete choice is set on the pool before the run starts, so every join the run hands on
    // sees it.
    pool.setDialogDeleteHourly(o.deleteHourly);
    TConcatMultiFiles run(pool, files());
    DailyProgress progress;
    run.start(o.directory, o.recursive, &progress);
    // The run is waited for first, so that every file has been handed on. Then the pool's pending
    // jobs are waited for, so the command returns only once the joins themselves are done and
    // progress is not destroyed while in use.
    run.wait();
    pool.waitForPendingJobs();
    // Once the directory is accepted the exit status is always kExitDone; how the single joins
    // turn out does not change it.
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
