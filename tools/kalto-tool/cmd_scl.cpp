// kalto-tool scl: the kind of a sensor calibration file and the flags, offsets and gains
// the sensor calibration page shows of it.
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "operator_text.h"
#include "positioner/sensors/scl_file.h"
#include "positioner/sensors/scl_report.h"
#include "positioner/sensors/sensor_texts.h"

namespace kalto::tool {

namespace {

int runScl(const CommandContext& context, const std::string& path) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const SclLoad load = loadScl(files(), path);
    if (load.result != SclRead::Loaded) {
        printMessage(kNotSclMessage);
        return 1;
    }
    for (const auto& [label, text] : sclReport(load.contents)) std::printf("%s: %s\n", label.c_str(), text.c_str());
    return 0;
}

CommandWork declareScl(CLI::App& command) {
    auto path = std::make_shared<std::string>();
    command.add_option("FILE", *path, "A sensor calibration file")->type_name("FILE.SCL")->required();
    return [path](const CommandContext& context) { return runScl(context, *path); };
}

} // namespace

KALTO_TOOL_COMMAND(scl, "scl", "The kind, flags, offsets and gains of a sensor calibration file", declareScl);

} // namespace kalto::tool
