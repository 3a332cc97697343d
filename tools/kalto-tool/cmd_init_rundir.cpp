// kalto-tool init-rundir: prepares a working directory whose configuration makes the
// host program connect over the LAN by itself at start-up (used by ./run with the
// simulated radiometer PC).
#include <sys/stat.h>
#include <cstdio>
#include <memory>
#include <CLI/CLI.hpp>
#include <string>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/ipv4.h"
#include "fileio/files.h"

namespace kalto::tool {

namespace {

int runInitRundir(const CommandContext& context, const std::string& address) {
    const auto word = ipv4FromText(address);
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    ::mkdir(dirs.working.c_str(), 0777);
    dirs.create();
    Files files(dirs.log);
    // Settings already there are kept; only the connection choices are set.
    HostConfig config = HostConfig::defaultsFor(dirs.working);
    loadConfig(files, dirs, config);
    config.interfaceLan = 1;
    config.radiometerIp = *word;
    config.autoConnect = 1;
    if (!saveConfig(files, dirs, config)) {
        std::fprintf(stderr, "kalto-tool init-rundir: cannot write %s%s\n", dirs.config.c_str(), kConfigFileName);
        return 1;
    }
    std::printf("%s%s: LAN, radiometer %s, Auto Connect on\n", dirs.config.c_str(), kConfigFileName, address.c_str());
    return 0;
}

CommandWork declareInitRundir(CLI::App& command) {
    auto address = std::make_shared<std::string>("127.0.0.1");
    const CLI::Validator ipv4(
        [](std::string& text) { return ipv4FromText(text) ? std::string() : "'" + text + "' is not an IPv4 address"; },
        "", "IPv4 address");
    command.add_option("--radiometer", *address, "IPv4 address of the radiometer PC")->type_name("ADDR")->check(ipv4)->capture_default_str();
    return [address](const CommandContext& context) { return runInitRundir(context, *address); };
}

} // namespace

KALTO_TOOL_COMMAND(init_rundir, "init-rundir",
                   "Prepares a working directory that connects over the LAN at start-up (Auto Connect on)",
                   declareInitRundir);

} // namespace kalto::tool
