// kalto-tool vlt: the header of a detector voltage file, then one CSV line per sample
// (elapsed seconds and the channel values in the file's order) under a row naming them.
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "operator_text.h"
#include "positioner/voltages/vlt_file.h"
#include "positioner/voltages/vlt_listing.h"
#include "positioner/voltages/voltage_monitor.h"

namespace kalto::tool {

namespace {

int runVlt(const CommandContext& context, const std::string& path) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    VoltageMonitor monitor;
    VltHeader header;
    if (!loadVlt(files(), path, monitor, header)) {
        printMessage(kVltReadMessage);
        return 1;
    }
    for (const std::string& line : vltHeaderLines(header)) std::printf("%s\n", line.c_str());
    std::printf("%s\n", vltCsvHeader(header.receivers).c_str());
    for (int s = 0; s < monitor.samples(); ++s) std::printf("%s\n", vltCsvLine(monitor, s, header.receivers).c_str());
    return 0;
}

CommandWork declareVlt(CLI::App& command) {
    auto path = std::make_shared<std::string>();
    command.add_option("FILE", *path, "A detector voltage file")->type_name("FILE.VLT")->required();
    return [path](const CommandContext& context) { return runVlt(context, *path); };
}

} // namespace

KALTO_TOOL_COMMAND(vlt, "vlt", "A detector voltage file: its header, then its samples as CSV", declareVlt);

} // namespace kalto::tool
