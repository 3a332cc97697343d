// kalto-tool concat: "Generate Concatenated File" with the given files in order.
#include <cstdio>
#include "app/work_dirs.h"
#include "command.h"
#include "common/operator_message.h"
#include "datafiles/concatenation.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "concat TARGET FILE...";
constexpr const char* kSuccess = "Concatenated file successfully stored to disk!| |File Storage";

int runConcat(const CommandContext& context) {
    if (context.args.empty()) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 1;
    }
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const std::vector<std::string> selected(context.args.begin() + 1, context.args.end());
    const std::string message = generateConcatenatedFile(files(), context.args.front(), selected);
    const bool ok = message == kSuccess;
    std::fprintf(ok ? stdout : stderr, "%s\n", message.c_str());
    return ok ? 0 : 1;
}

} // namespace

KALTO_TOOL_COMMAND(concat, "concat", kUsage, runConcat);

} // namespace kalto::tool
