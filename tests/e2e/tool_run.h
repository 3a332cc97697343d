#pragma once
// kalto-tool run as a program, its standard output and error kept apart.
#include <string>
#include <vector>

namespace kalto::test {

struct ToolOutcome {
    int status = -1; // exit status, -1 when it did not exit
    std::string out;
    std::string err;
};

// Runs kalto-tool with `args` in `workdir` (also its --workdir), standard input closed.
ToolOutcome runTool(const std::string& workdir, const std::vector<std::string>& args);

// kalto-tool with `args` on a new pseudo-terminal (its standard output and error): all it
// wrote there, as a terminal shows it, and its exit status.
ToolOutcome runToolOnTerminal(const std::string& workdir, const std::vector<std::string>& args);

} // namespace kalto::test
