// kalto-tool archive: one archiving run with the settings of CONFIG/KALTO.CFG in the
// working directory, waiting until every job it started has finished.
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <CLI/CLI.hpp>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/clock.h"
#include "datafiles/back_threads.h"
#include "datafiles/background_ui.h"
#include "datafiles/netcdf/netcdf_jobs.h"
#include "progress_line.h"

namespace kalto::tool {

namespace {

// The run's attention panel as a progress line: what it does and the file it is at.
class ArchiveProgress final : public BackgroundUi {
public:
    void attentionShow(const std::string& firstLine, const std::string&) override {
        std::lock_guard lock(mutex_);
        stage_ = firstLine;
        line_.show(stage_);
    }
    void attentionSecondLine(const std::string& text) override {
        std::lock_guard lock(mutex_);
        line_.show(stage_ + " " + text);
    }

private:
    std::mutex mutex_;
    std::string stage_;
    ProgressLine line_;
};

int runArchive(const CommandContext& context, bool now) {
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    // A missing or short file leaves the defaults in place, as at program start.
    loadConfig(files(), dirs, config);
    const DataFileSettings settings = DataFileSettings::fromConfig(config);
    if (!settings.archiveEnabled) std::printf("Archiving is disabled in the configuration.\n");
    TBackThreads& pool = backThreads();
    pool.setSettings(settings);
    NetCdfJobs netCdf(files(), hostClock());
    netCdf.setConfig(config, settings.circularPolarisation);
    pool.setNetCdfWriter([&netCdf](const std::string& file) { netCdf.write(file); });
    ArchiveProgress progress;
    pool.setUi(&progress);
    if (now) pool.setManualStart();
    pool.Start_Archiving();
    pool.waitUntilIdle();
    pool.setUi(nullptr);
    pool.setNetCdfWriter(nullptr);
    return kExitDone;
}

CommandWork declareArchive(CLI::App& command) {
    auto now = std::make_shared<bool>(false);
    command.add_flag("--now", *now, "Start at once, without the configured archive delay");
    return [now](const CommandContext& context) { return runArchive(context, *now); };
}

} // namespace

KALTO_TOOL_COMMAND(archive, "archive", "One archiving run with the settings of CONFIG/KALTO.CFG", declareArchive);

} // namespace kalto::tool
