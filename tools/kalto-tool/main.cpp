// kalto-tool: the host program's work without a screen (conversions, archiving,
// status, batches) for stations without a display, for cron and for tests.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include "command.h"

namespace kalto::tool {

namespace {
std::vector<CommandEntry>& registry() {
    static std::vector<CommandEntry> entries;
    return entries;
}

void printUsage(FILE* out) {
    std::fprintf(out, "usage: kalto-tool [--workdir DIR] COMMAND [ARGS...]\n\ncommands:\n");
    for (const auto& c : commands()) std::fprintf(out, "  %s\n", c.usage);
}

std::string currentDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return "./";
    return buffer;
}
}

void registerCommand(const CommandEntry& entry) { registry().push_back(entry); }
const std::vector<CommandEntry>& commands() { return registry(); }

} // namespace kalto::tool

int main(int argc, char** argv) {
    using namespace kalto::tool;
    CommandContext context;
    context.workdir = currentDirectory();
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--workdir") == 0 && i + 1 < argc) {
            context.workdir = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(stdout);
            return 0;
        } else {
            break;
        }
    }
    if (!context.workdir.empty() && context.workdir.back() != '/') context.workdir += '/';
    if (i >= argc) {
        printUsage(stderr);
        return 1;
    }
    const std::string name = argv[i++];
    for (; i < argc; ++i) context.args.emplace_back(argv[i]);
    for (const auto& c : commands())
        if (name == c.name) return c.run(context);
    std::fprintf(stderr, "kalto-tool: unknown command '%s'\n", name.c_str());
    printUsage(stderr);
    return 1;
}
