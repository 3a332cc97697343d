// kalto-tool locations: the station locations of CONFIG/LOCATION.ARC, one line per entry.
#include <cstdio>
#include <string>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "positioner/astronomy/location_archive.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "locations [--workdir DIR]";

int runLocations(const CommandContext& context) {
    std::string workdir = context.workdir;
    const auto& args = context.args;
    if (args.size() == 2 && args[0] == "--workdir") workdir = args[1];
    else if (!args.empty()) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const WorkDirs dirs = WorkDirs::below(workdir);
    files().setLogDirectory(dirs.log);
    const astro::LocationArchive archive(files(), dirs.config);
    if (!archive.exists()) {
        std::fprintf(stderr, "kalto-tool locations: no %s\n", archive.path().c_str());
        return 1;
    }
    const auto entries = archive.entries();
    for (size_t i = 0; i < entries.size(); ++i)
        std::printf("%d: %s, %.6f, %.6f\n", static_cast<int>(i), entries[i].name.c_str(), entries[i].latitude,
                    entries[i].longitude);
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(locations, "locations", kUsage, runLocations);

} // namespace kalto::tool
