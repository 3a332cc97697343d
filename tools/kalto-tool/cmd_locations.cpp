// kalto-tool locations: the station locations of CONFIG/LOCATION.ARC, one line per entry.
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>
#include <string>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "positioner/astronomy/location_archive.h"

namespace kalto::tool {

namespace {

int runLocations(const CommandContext& context, const std::string& workdir) {
    // An empty --workdir means the tool's own working directory from the context.
    const WorkDirs dirs = WorkDirs::below(workdir.empty() ? context.workdir : workdir);
    files().setLogDirectory(dirs.log);
    const astro::LocationArchive archive(files(), dirs.config);
    // A missing archive exits 1. An archive with no entries prints nothing and exits 0.
    if (!archive.exists()) {
        std::fprintf(stderr, "kalto-tool locations: no %s\n", archive.path().c_str());
        return 1;
    }
    const auto entries = archive.entries();
    // Entries are numbered from 0 in archive order, with latitude and longitude printed to six
    // decimals.
    for (size_t i = 0; i < entries.size(); ++i)
        std::printf("%d: %s, %.6f, %.6f\n", static_cast<int>(i), entries[i].name.c_str(), entries[i].latitude,
                    entries[i].longitude);
    return 0;
}

CommandWork declareLocations(CLI::App& command) {
    auto workdir = std::make_shared<std::string>();
    command.add_option("--workdir", *workdir, "Working directory whose CONFIG is read (default: the tool's)")
        ->type_name("DIR");
    return [workdir](const CommandContext& context) { return runLocations(context, *workdir); };
}

} // namespace

KALTO_TOOL_COMMAND(locations, "locations", "The station locations of CONFIG/LOCATION.ARC", declareLocations);

} // namespace kalto::tool
