// kalto-tool adapters: the host's active network adapters as the host adapter window
// finds them, one block each; with --log also LOG/Get_IP.LOG.
#include <cstdio>
#include <filesystem>
#include <string>
#include "app/work_dirs.h"
#include "command.h"
#include "fileio/files.h"
#include "netadmin/adapter_report.h"
#include "netadmin/host_adapters.h"

namespace kalto::tool {

namespace {

constexpr const char* kUsage = "adapters [--vpn] [--log]";

int runAdapters(const CommandContext& context) {
    bool vpn = false;
    bool log = false;
    for (const std::string& arg : context.args) {
        if (arg == "--vpn") vpn = true;
        else if (arg == "--log") log = true;
        else {
            std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
            return 1;
        }
    }
    const WorkDirs dirs = WorkDirs::below(context.workdir);
    if (log) {
        std::error_code ignored;
        std::filesystem::create_directories(dirs.log, ignored);
    }
    files().setLogDirectory(dirs.log);
    HostAdapters& adapters = hostAdapters();
    adapters.setVpnAllowed(vpn);
    const auto found = adapters.Get_Current_IP_Settings({log, dirs.log, std::nullopt}, files());
    if (found.empty()) std::printf("%s\n", kNoActiveAdapters);
    for (size_t i = 0; i < found.size(); ++i) {
        if (i) std::printf("\n");
        std::printf("Adapter %zu\n", i + 1);
        for (const auto& [label, text] : adapterReport(found[i])) std::printf("%s: %s\n", label.c_str(), text.c_str());
    }
    return 0;
}

} // namespace

KALTO_TOOL_COMMAND(adapters, "adapters", kUsage, runAdapters);

} // namespace kalto::tool
