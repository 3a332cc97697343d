// kalto-tool adapters: the host's active network adapters as the host adapter window
// finds them, one block each; with --log also LOG/Get_IP.LOG.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <CLI/CLI.hpp>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "netadmin/adapter_report.h"
#include "netadmin/host_adapters.h"

namespace kalto::tool {

namespace {

// CLI11 writes the flags into this object when it parses the arguments.
struct Options {
    bool vpn = false;
    bool log = false;
};

int runAdapters(const CommandContext& context, const Options& o) {
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    if (o.log) {
        std::error_code ignored;
        // The directory is made only for --log. A failure is ignored, and the adapters are still
        // listed.
        std::filesystem::create_directories(dirs.log, ignored);
    }
    // This is set before Get_Current_IP_Settings so that its log lands in this working directory's
    // LOG.
    files().setLogDirectory(dirs.log);
    HostAdapters& adapters = hostAdapters();
    adapters.setVpnAllowed(o.vpn);
    const auto found = adapters.Get_Current_IP_Settings({o.log, dirs.log, std::nullopt}, files());
    if (found.empty()) std::printf("%s\n", kNoActiveAdapters);
    for (size_t i = 0; i < found.size(); ++i) {
        // A blank line separates the blocks, and adapters are numbered from 1.
        if (i) std::printf("\n");
        std::printf("Adapter %zu\n", i + 1);
        for (const auto& [label, text] : adapterReport(found[i])) std::printf("%s: %s\n", label.c_str(), text.c_str());
    }
    return 0;
}

CommandWork declareAdapters(CLI::App& command) {
    // The shared pointer keeps Options alive after this function returns: CLI11 fills it during
    // parsing, and the returned lambda reads it later.
    auto o = std::make_shared<Options>();
    command.add_flag("--vpn", o->vpn, "Also list VPN adapters");
    command.add_flag("--log", o->log, "Also write LOG/Get_IP.LOG");
    return [o](const CommandContext& context) { return runAdapters(context, *o); };
}

} // namespace

KALTO_TOOL_COMMAND(adapters, "adapters", "The host's active network adapters", declareAdapters);

} // namespace kalto::tool
