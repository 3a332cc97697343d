// kalto-tool vlt: the header of a detector voltage file, then one CSV line per sample
// (elapsed seconds and the channel values in the file's order) under a row naming them.
#include <cstdio>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "operator_text.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/vlt_listing.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "vlt FILE.VLT";

int runVlt(const CommandContext& context) {
    if (context.args.size() != 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    VoltageMonitor monitor;
    VltHeader header;
    if (!loadVlt(files(), context.args.front(), monitor, header)) {
        printMessage(kVltReadMessage);
        return 1;
    }
    for (const std::string& line : vltHeaderLines(header)) std::printf("%s\n", line.c_str());
    std::printf("%s\n", vltCsvHeader(header.receivers).c_str());
    for (int s = 0; s < monitor.samples(); ++s) std::printf("%s\n", vltCsvLine(monitor, s, header.receivers).c_str());
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(vlt, "vlt", kUsage, runVlt);

} // namespace kalto::tool
