// kalto-tool init-rundir: prepares a working directory whose configuration makes the
// host program connect over the LAN by itself at start-up (used by ./run with the
// simulated radiometer PC).
#include <sys/stat.h>
#include <cstdio>
#include <string>
#include "app/config_file.h"
#include "app/host_config.h"
#include "app/work_dirs.h"
#include "command.h"
#include "common/ipv4.h"
#include "fileio/files.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "init-rundir [--radiometer ADDR]   (LAN, ADDR default 127.0.0.1, Auto Connect on)";

int runInitRundir(const CommandContext& context) {
    std::string address = "127.0.0.1";
    const auto& args = context.args;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--radiometer" && i + 1 < args.size()) {
            address = args[++i];
        } else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    const auto word = ipv4FromText(address);
    if (!word) {
        std::fprintf(stderr, "kalto-tool init-rundir: '%s' is not an IPv4 address\n", address.c_str());
        return 1;
    }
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

} // namespace

KALTO_TOOL_COMMAND(init_rundir, "init-rundir", kUsage, runInitRundir);

} // namespace kalto::tool
