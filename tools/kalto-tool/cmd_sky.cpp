// kalto-tool sky: where the sun, moon, planets and a star stand for a station, one line per
// body with the adjustment window's panel text (elevation / azimuth in degrees).
#include <cstdio>
#include <memory>
#include <string>
#include <CLI/CLI.hpp>
#include "command.h"
#include "common/clock.h"
#include "positioner/astronomy/sky_query.h"

namespace kalto::tool {

namespace {

struct Options {
    astro::Observer observer{};
    astro::StarCoordinates star;
    std::string timeText;
    CalendarTime time = SystemClock().utcNow();
};

CommandWork declareSky(CLI::App& command) {
    auto o = std::make_shared<Options>();
    command.add_option("--latitude", o->observer.latitude, "Station latitude, degrees north")
        ->type_name("DEG")
        ->required();
    command.add_option("--longitude", o->observer.longitude, "Station longitude, degrees east")
        ->type_name("DEG")
        ->required();
    const CLI::Validator utc(
        [o](std::string& text) {
            const auto parsed = astro::parseUtcTime(text);
            if (!parsed) return "bad time '" + text + "' (YYYY-MM-DDTHH:MM:SS, UTC)";
            o->time = *parsed;
            return std::string();
        },
        "", "UTC time");
    command.add_option("--time", o->timeText, "The moment, UTC (default: now)")
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->check(utc);
    command.add_option("--ra", o->star.rightAscension, "The star's right ascension, degrees")
        ->type_name("DEG")
        ->capture_default_str();
    command.add_option("--dec", o->star.declination, "The star's declination, degrees")
        ->type_name("DEG")
        ->capture_default_str();
    return [o](const CommandContext&) {
        // Outside their ranges the coordinates are a usage error, like any refused value.
        if (const std::string problem = astro::coordinateProblem(o->observer, o->star); !problem.empty())
            usageError(problem);
        for (const std::string& line : astro::skyReport(o->time, o->observer, o->star)) std::printf("%s\n", line.c_str());
        return kExitDone;
    };
}

} // namespace

KALTO_TOOL_COMMAND(sky, "sky", "Where the sun, moon, planets and a star stand for a station", declareSky);

} // namespace kalto::tool
