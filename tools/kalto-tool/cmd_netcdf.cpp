// kalto-tool netcdf: data files as CF netCDF-4 files (FILE.NC beside each FILE, or in
// the --out directory), describing the station of CONFIG/KALTO.CFG in the working directory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/clock.h"
#include "datafiles/netcdf/netcdf_jobs.h"
#include "progress_line.h"

namespace kalto::tool {

namespace {

struct Options {
    bool circular = false;
    std::string outDirectory;
    std::vector<std::string> paths;
};

// Options is taken by value, so the slash is added to a copy and the shared parse target stays as
// given.
int runNetCdf(const CommandContext& context, Options o) {
    // Worked example: "--out out" becomes "out/". An empty value stays empty and means beside each
    // FILE.
    if (!o.outDirectory.empty() && o.outDirectory.back() != '/') o.outDirectory += '/';
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    // The station description comes from the working directory's configuration, read over the
    // defaults for dirs.working.
    loadConfig(files(), dirs, config);
    // The source is built once and used for every file.
    const NetCdfSource source = netCdfSourceFrom(config, o.circular, hostClock());
    ProgressLine progress;
    int status = kExitDone;
    for (size_t i = 0; i < o.paths.size(); ++i) {
        const std::string& path = o.paths[i];
        progress.show(std::to_string(i + 1) + " / " + std::to_string(o.paths.size()) + " files: " + path);
        const std::string output = netCdfPathFor(path, o.outDirectory);
        const NetCdfOutcome outcome = writeNetCdfProduct(files(), path, output, source);
        // The progress line is cleared before every result line, whether it is the output path or
        // an error.
        progress.clear();
        if (outcome == NetCdfOutcome::Written) {
            std::printf("%s\n", output.c_str());
        } else {
            std::fprintf(stderr, "kalto-tool netcdf: '%s' %s\n", path.c_str(), netCdfOutcomeText(outcome));
            // The loop goes on, so each failing file gets its own line and the exit status records
            // any failure.
            status = kExitFailed;
        }
    }
    return status;
}

CommandWork declareNetCdf(CLI::App& command) {
    auto o = std::make_shared<Options>();
    command.add_option("FILE", o->paths, "BRT, TRK, HKD, IWV or LIW files; FILE.NC is written for each")->required();
    command.add_option("--out", o->outDirectory, "Directory of the netCDF files (default: beside each FILE)")
        ->type_name("DIR");
    command.add_flag("--circular", o->circular, "Polarisations lcp/rcp instead of h/v");
    return [o](const CommandContext& context) { return runNetCdf(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(netcdf, "netcdf", "Data files as CF netCDF-4 files", declareNetCdf);

} // namespace kalto::tool
