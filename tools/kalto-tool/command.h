#pragma once
#include <string>
#include <vector>

namespace kalto::tool {

// What every sub-command gets: its own arguments and the working directory.
struct CommandContext {
    std::string workdir; // with trailing "/"
    std::vector<std::string> args;
};

using CommandFunction = int (*)(const CommandContext&);

struct CommandEntry {
    const char* name;
    const char* usage; // one line for --help
    CommandFunction run;
};

// Each cmd_*.cpp file registers its commands with a static KALTO_TOOL_COMMAND.
void registerCommand(const CommandEntry& entry);
const std::vector<CommandEntry>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(const CommandEntry& e) { registerCommand(e); }
};

} // namespace kalto::tool

#define KALTO_TOOL_COMMAND(ident, name, usage, fn) \
    static ::kalto::tool::CommandRegistrar ident##_registrar{{name, usage, fn}}
