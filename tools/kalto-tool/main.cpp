// kalto-tool: the host program's work without a screen (conversions, archiving,
// status, batches) for stations without a display, for cron and for tests.
#include <unistd.h>
#include <map>
#include <memory>
#include <string>
#include "command.h"
#include "usage_errors.h"

namespace kalto::tool {

namespace {

std::vector<CommandEntry>& registry() {
    static std::vector<CommandEntry> entries;
    return entries;
}

std::string currentDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return "./";
    return buffer;
}

// Help texts open with their usage line, as the programs' man pages and scripts expect.
class HelpLayout final : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        return make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) + make_groups(app, mode) +
               make_subcommands(app, mode) + "\n" + make_footer(app);
    }
};

// Settings every command inherits: the help's look; one command per run. A missing
// command is refused after parsing, so that an unknown one is named as such.
void shapeCommandLine(CLI::App& app) {
    auto formatter = std::make_shared<HelpLayout>();
    formatter->label("Usage", "usage");
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->column_width(36);
    app.formatter(formatter);
    app.require_subcommand(0, 1);
    app.footer("Run 'kalto-tool COMMAND --help' for the options of one command.");
}

} // namespace

void registerCommand(const CommandEntry& entry) { registry().push_back(entry); }
const std::vector<CommandEntry>& commands() { return registry(); }

} // namespace kalto::tool

int main(int argc, char** argv) {
    using namespace kalto::tool;
    CLI::App app("The KALTO host program's file and radiometer work on the command line.", "kalto-tool");
    shapeCommandLine(app);
    CommandContext context;
    context.workdir = currentDirectory();
    app.add_option("--workdir", context.workdir, "Working directory holding CONFIG, LOG, DATA ... (default: the current one)")
        ->type_name("DIR");
    std::map<const CLI::App*, CommandWork> works;
    for (const CommandEntry& entry : commands()) {
        CLI::App* command = app.add_subcommand(entry.name, entry.summary)->group("Commands");
        command->footer("");
        works[command] = entry.declare(*command);
    }
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) usageError("A command is required");
        if (!context.workdir.empty() && context.workdir.back() != '/') context.workdir += '/';
        return works.at(app.get_subcommands().front())(context);
    } catch (const CLI::ParseError& error) {
        return reportParseError(app, error);
    }
}
