#pragma once
// The one wording of a refused command line: "kalto-tool COMMAND: what is wrong", then
// where the command's options are told, on standard error.
#include <CLI/CLI.hpp>

namespace kalto::tool {

// A number from `lowest` to `highest`, both included, told as people write them ("0 .. 360",
// not CLI11's six decimals).
CLI::Validator inRange(double lowest, double highest);

// The exit status for `error`: 0 after printing the help it asked for, else kExitUsage
// after printing the refusal for the deepest command given.
int reportParseError(const CLI::App& top, const CLI::ParseError& error);

} // namespace kalto::tool
