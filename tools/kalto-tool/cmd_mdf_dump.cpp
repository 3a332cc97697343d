// kalto-tool mdf-dump: every field of an MDF in file order, one "<field>: <value>" a line.
#include <cstdio>

#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "measdef/mdf_file.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "mdf-dump FILE.MDF";
constexpr const char* kRoutine = "cmd_mdf_dump.cpp --> KaltoTool::mdf_dump";

int runMdfDump(const CommandContext& context) {
    if (context.args.size() != 1) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    const std::string& path = context.args.front();
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const MdfFileRead read = readMdfFile(files(), path, kRoutine);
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
    for (const std::string& line : dumpMdf(read.definition)) std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(mdf_dump, "mdf-dump", kUsage, runMdfDump);

} // namespace kalto::tool
