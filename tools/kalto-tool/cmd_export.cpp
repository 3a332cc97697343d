// kalto-tool export: the ASCII export of data files (FILE.ASC beside each FILE).
#include <cstdio>
#include <cstring>
#include "app/work_dirs.h"
#include "command.h"
#include "datafiles/ascii_export.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "export [--circular] FILE...";

int runExport(const CommandContext& context) {
    bool circular = false;
    std::vector<std::string> paths;
    for (const auto& a : context.args) {
        if (a == "--circular") circular = true;
        else paths.push_back(a);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    files().setLogDirectory(dirs.log);
    int status = 0;
    for (const auto& path : paths) {
        switch (Transform_to_ASCII(files(), 1, path, dirs.temp, circular)) {
        case AsciiOutcome::Written:
            break;
        case AsciiOutcome::MissingInput:
            std::fprintf(stderr, "kalto-tool export: '%s' does not exist\n", path.c_str());
            status = 1;
            break;
        case AsciiOutcome::UnknownCode:
            std::fprintf(stderr, "kalto-tool export: '%s' is not a data file of a known kind\n", path.c_str());
            status = 1;
            break;
        case AsciiOutcome::OutputFailed:
            std::fprintf(stderr, "kalto-tool export: could not write '%s.ASC'\n", path.c_str());
            status = 1;
            break;
        case AsciiOutcome::ReadFailed:
            std::fprintf(stderr, "kalto-tool export: '%s' holds fewer records than its header counts\n", path.c_str());
            status = 1;
            break;
        }
    }
    return status;
}

} // namespace

KALTO_TOOL_COMMAND(export_, "export", kUsage, runExport);

} // namespace kalto::tool
