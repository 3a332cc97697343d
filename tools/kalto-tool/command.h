#pragma once
// The commands of kalto-tool. Each cmd_*.cpp file declares its commands on the command
// line (options with their defaults and ranges, positionals) and returns the work that
// reads them; main.cpp builds the command line from this registry.
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kalto::tool {

// Exit statuses: scripts tell a wrong command line from work that failed.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// What every command's work gets besides its own options.
struct CommandContext {
    std::string workdir; // with trailing "/"
};

using CommandWork = std::function<int(const CommandContext&)>;
// Declares the command's options on `command`; the returned work runs once they are parsed.
using CommandDeclaration = CommandWork (*)(CLI::App& command);

struct CommandEntry {
    const char* name;
    const char* summary; // one line for --help
    CommandDeclaration declare;
};

// Each cmd_*.cpp file registers its commands with a static KALTO_TOOL_COMMAND.
void registerCommand(const CommandEntry& entry);
const std::vector<CommandEntry>& commands();

struct CommandRegistrar {
    explicit CommandRegistrar(const CommandEntry& e) { registerCommand(e); }
};

// A command line that the options alone cannot refuse (two operands that exclude each
// other): reported and left with kExitUsage like the refusals of the parser.
[[noreturn]] void usageError(const std::string& what);

} // namespace kalto::tool

#define KALTO_TOOL_COMMAND(ident, name, summary, declare) \
    static ::kalto::tool::CommandRegistrar ident##_registrar{{name, summary, declare}}
