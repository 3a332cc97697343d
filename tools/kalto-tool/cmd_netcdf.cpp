// kalto-tool netcdf: data files as CF netCDF-4 files (FILE.NC beside each FILE, or in
// the --out directory), describing the station of CONFIG/KALTO.CFG in the working directory.
#include <cstdio>
#include "app/config_file.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/clock.h"
#include "datafiles/netcdf/netcdf_jobs.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "netcdf [--circular] [--out DIR] FILE...";

int runNetCdf(const CommandContext& context) {
    bool circular = false;
    std::string outDirectory;
    std::vector<std::string> paths;
    const auto& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--circular") {
            circular = true;
        } else if (args[i] == "--out" && i + 1 < args.size()) {
            outDirectory = args[++i];
            if (outDirectory.back() != '/') outDirectory += '/';
        } else if (args[i].rfind("--", 0) == 0) {
            paths.clear();
            break;
        } else {
            paths.push_back(args[i]);
        }
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files(), dirs, config);
    const NetCdfSource source = netCdfSourceFrom(config, circular, hostClock());
    int status = 0;
    for (const auto& path : paths) {
        const std::string output = netCdfPathFor(path, outDirectory);
        const NetCdfOutcome outcome = writeNetCdfProduct(files(), path, output, source);
        if (outcome == NetCdfOutcome::Written) {
            std::printf("%s\n", output.c_str());
        } else {
            std::fprintf(stderr, "kalto-tool netcdf: '%s' %s\n", path.c_str(), netCdfOutcomeText(outcome));
            status = 1;
        }
    }
    return status;
}

} // namespace

KALTO_TOOL_COMMAND(netcdf, "netcdf", kUsage, runNetCdf);

} // namespace kalto::tool
