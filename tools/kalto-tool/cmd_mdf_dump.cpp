// kalto-tool mdf-dump: every field of an MDF in file order, one "<field>: <value>" a line.
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>

#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "measdef/mdf_file.h"

namespace kalto::tool {

namespace {

// This routine name is passed to readMdfFile with each read.
constexpr const char* kRoutine = "cmd_mdf_dump.cpp --> KaltoTool::mdf_dump";

int runMdfDump(const CommandContext& context, const std::string& path) {
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const MdfFileRead read = readMdfFile(files(), path, kRoutine);
    // Each status other than Loaded prints its own reason and exits 1; only Loaded falls through
    // to the dump.
    switch (read.status) {
    case MdfFileRead::Status::Missing:
        std::fprintf(stderr, "kalto-tool mdf-dump: %s: no such file or not readable\n", path.c_str());
        return 1;
    case MdfFileRead::Status::OtherVersion:
        std::fprintf(stderr, "kalto-tool mdf-dump: %s: MDF version %d, this host reads version %d\n", path.c_str(),
                     read.version, kMdfVersion);
        return 1;
    case MdfFileRead::Status::Refused:
        std::fprintf(stderr, "kalto-tool mdf-dump: %s: refused: %s\n", path.c_str(), read.reason.c_str());
        return 1;
    case MdfFileRead::Status::Loaded: break;
    }
    // The lines of dumpMdf are printed as given, in its order.
    for (const std::string& line : dumpMdf(read.definition)) std::printf("%s\n", line.c_str());
    return 0;
}

CommandWork declareMdfDump(CLI::App& command) {
    auto path = std::make_shared<std::string>();
    command.add_option("FILE", *path, "A measurement definition file")->type_name("FILE.MDF")->required();
    return [path](const CommandContext& context) { return runMdfDump(context, *path); };
}

} // namespace

KALTO_TOOL_COMMAND(mdf_dump, "mdf-dump", "Every field of a measurement definition file, in file order", declareMdfDump);

} // namespace kalto::tool
