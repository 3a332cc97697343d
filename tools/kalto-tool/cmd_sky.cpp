// kalto-tool sky: where the sun, moon, planets and a star stand for a station, one line per
// body with the adjustment window's panel text (elevation / azimuth in degrees).
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include "command.h"
#include "common/clock.h"
#include "positioner/astronomy/sky_query.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage =
    "sky --latitude DEG --longitude DEG [--time YYYY-MM-DDTHH:MM:SS] [--ra DEG --dec DEG]  (UTC; star 100.0 / 50.0)";

std::optional<double> number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return value;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kalto-tool sky: %s\nusage: kalto-tool %s\n", message.c_str(), kUsage);
    return 1;
}

int runSky(const CommandContext& context) {
    std::optional<double> latitude, longitude;
    astro::StarCoordinates star;
    CalendarTime time = SystemClock().utcNow();
    for (size_t i = 0; i < context.args.size(); ++i) {
        const std::string& option = context.args[i];
        if (i + 1 >= context.args.size()) return fail("missing value after " + option);
        const std::string& value = context.args[++i];
        if (option == "--time") {
            const auto parsed = astro::parseUtcTime(value);
            if (!parsed) return fail("bad time '" + value + "' (YYYY-MM-DDTHH:MM:SS, UTC)");
            time = *parsed;
            continue;
        }
        const auto v = number(value);
        if (!v) return fail("bad number '" + value + "' after " + option);
        if (option == "--latitude") latitude = v;
        else if (option == "--longitude") longitude = v;
        else if (option == "--ra") star.rightAscension = *v;
        else if (option == "--dec") star.declination = *v;
        else return fail("unknown option " + option);
    }
    if (!latitude || !longitude) return fail("--latitude and --longitude are needed");
    const astro::Observer observer{*latitude, *longitude};
    if (const std::string problem = astro::coordinateProblem(observer, star); !problem.empty()) return fail(problem);
    for (const std::string& line : astro::skyReport(time, observer, star)) std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(sky, "sky", kUsage, runSky);

} // namespace kalto::tool
