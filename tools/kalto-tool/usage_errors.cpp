/*
 * Produces the uniform refusal of a bad command line. usageError throws a CLI11 ValidationError
 * that main's catch hands to reportParseError. inRange builds a numeric validator with readable
 * bounds. commandPath names the deepest chosen subcommand for the message.
 */
#include "usage_errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "command.h"

namespace kalto::tool {

namespace {

// "kalto-tool files get": the commands parsed before the error.
std::string commandPath(const CLI::App& top) {
    std::string path = top.get_name();
    const CLI::App* at = &top;
    while (true) {
        const auto chosen = at->get_subcommands();
        if (chosen.empty()) return path;
        at = chosen.front();
        path += " " + at->get_name();
    }
}

} // namespace

void usageError(const std::string& what) { throw CLI::ValidationError(what); }

CLI::Validator inRange(double lowest, double highest) {
    char range[64];
    // %.10g prints the bounds without trailing zeros, so 0 and 360 give "0 .. 360".
    std::snprintf(range, sizeof range, "%.10g .. %.10g", lowest, highest);
    const std::string told = range;
    return CLI::Validator(
        [lowest, highest, told](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // end must reach the string's end, so "12abc" and "" are refused; NaN is refused
            // because it would pass both range comparisons.
            if (text.empty() || *end != '\0' || std::isnan(value)) return "'" + text + "' is not a number";
            if (value < lowest || value > highest) return text + " is not in " + told;
            return std::string();
        },
        "in " + told, "range");
}

int reportParseError(const CLI::App& top, const CLI::ParseError& error) {
    if (dynamic_cast<const CLI::CallForHelp*>(&error) || dynamic_cast<const CLI::CallForAllHelp*>(&error)) {
        std::fputs(top.help().c_str(), stdout);
        return kExitDone;
    }
    const std::string path = commandPath(top);
    std::fprintf(stderr, "%s: %s\nRun '%s --help' for its options.\n", path.c_str(), error.what(), path.c_str());
    return kExitUsage;
}

} // namespace kalto::tool
