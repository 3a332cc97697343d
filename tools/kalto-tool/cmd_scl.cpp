// kalto-tool scl: the kind of a sensor calibration file and the flags, offsets and gains
// the sensor calibration page shows of it.
#include <cstdio>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "operator_text.h"
#include "positioner/sensors/scl_file.h"
#include "positioner/sensors/scl_report.h"
#include "positioner/sensors/sensor_texts.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "scl FILE.SCL";

int runScl(const CommandContext& context) {
    if (context.args.size() != 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const SclLoad load = loadScl(files(), context.args.front());
    if (load.result != SclRead::Loaded) {
        printMessage(kNotSclMessage);
        return 1;
    }
    for (const auto& [label, text] : sclReport(load.contents)) std::printf("%s: %s\n", label.c_str(), text.c_str());
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(scl, "scl", kUsage, runScl);

} // namespace kalto::tool
