// kalto-tool concat: "Generate Concatenated File" with the given files in order.
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "common/operator_message.h"
#include "datafiles/concatenation.h"

namespace kalto::tool {

namespace {

constexpr const char* kSuccess = "Concatenated file successfully stored to disk!| |File Storage";

struct Options {
    std::string target;
    std::vector<std::string> selected;
};

int runConcat(const CommandContext& context, const Options& o) {
    // The log directory is set before the join so that its log entries go to the log directory
    // below the working directory.
    files().setLogDirectory(WorkDirs::below(context.workdir).log);
    const std::string message = generateConcatenatedFile(files(), o.target, o.selected);
    // The returned message is operator text, and success is recognised only when it equals
    // kSuccess word for word; any other text goes to stderr with kExitFailed.
    const bool ok = message == kSuccess;
    std::fprintf(ok ? stdout : stderr, "%s\n", message.c_str());
    return ok ? kExitDone : kExitFailed;
}

CommandWork declareConcat(CLI::App& command) {
    // Options is shared so that the references bound by add_option stay valid after declareConcat
    // returns; the closure holds the same object.
    auto o = std::make_shared<Options>();
    command.add_option("TARGET", o->target, "The concatenated file written")->required();
    // FILE is not required, so the join can be asked for with no input files at all.
    command.add_option("FILE", o->selected, "The data files joined, in this order");
    return [o](const CommandContext& context) { return runConcat(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(concat, "concat", "Joins data files of one kind into one file, in the order given", declareConcat);

} // namespace kalto::tool
