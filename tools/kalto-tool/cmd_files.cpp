// kalto-tool files: the file transfer window's operations from the command line: list a
// radiometer directory, fetch and send files and trees, delete, rename and create. Remote
// paths are written as the radiometer writes them ("C:\KALTO_R\DATA").
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include "command.h"
#include "radiometer_target.h"
#include "common/cp1252.h"
#include "fileio/files.h"
#include "filetransfer/directory_lines.h"
#include "filetransfer/file_commands.h"
#include "filetransfer/file_copy.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/password_checksum.h"
#include "netadmin/passwords/password_rules.h"

namespace kalto::tool {

namespace {

namespace ft = filetransfer;

constexpr const char* kUsage =
    "files --radiometer HOST[:PORT] [--password TEXT] [--admin-password TEXT] ls REMOTE_DIR | get [-r] REMOTE... "
    "LOCAL_DIR | put [-r] LOCAL... REMOTE_DIR | rm REMOTE... | mv OLD NEW | mkdir PARENT NAME | rmdir REMOTE_DIR";

struct FilesArguments {
    std::string radiometer;
    std::string password;
    std::string adminPassword;
    bool adminGiven = false;
    std::string verb;
    bool recursive = false;
    std::vector<std::string> operands;
};

bool parse(const std::vector<std::string>& args, FilesArguments& out) {
    size_t i = 0;
    for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
        if (i + 1 >= args.size()) return false;
        if (args[i] == "--radiometer") out.radiometer = args[++i];
        else if (args[i] == "--password") out.password = args[++i];
        else if (args[i] == "--admin-password") out.adminPassword = args[++i], out.adminGiven = true;
        else return false;
    }
    if (i >= args.size()) return false;
    out.verb = args[i++];
    if (i < args.size() && args[i] == "-r") out.recursive = true, ++i;
    out.operands.assign(args.begin() + static_cast<long>(i), args.end());
    const size_t n = out.operands.size();
    if (out.verb == "ls" || out.verb == "rmdir") return n == 1 && !out.recursive;
    if (out.verb == "mv" || out.verb == "mkdir") return n == 2 && !out.recursive;
    if (out.verb == "rm") return n >= 1 && !out.recursive;
    if (out.verb == "get" || out.verb == "put") return out.recursive ? n == 2 : n >= 2;
    return false;
}

// Files, bytes and rate on one terminal line, rewritten as the copy goes.
class TerminalProgress {
public:
    TerminalProgress() : shown_(::isatty(2)), start_(std::chrono::steady_clock::now()) {}
    void operator()(const ft::CopyProgress& p) const {
        if (!shown_) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(p.bytes) / 1e6 / seconds : 0;
        std::fprintf(stderr, "\r%d / %d files, %s bytes, %.1f MB/s   ", p.fileNumber, p.fileCount,
                     ft::groupedSize(p.bytes).c_str(), rate);
    }
    void end() const {
        if (shown_) std::fputc('\n', stderr);
    }

private:
    bool shown_;
    std::chrono::steady_clock::time_point start_;
};

int report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) std::fprintf(stderr, "kalto-tool files: %s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

int copy(ft::LanFileLink& link, const ft::CopyPlan& plan) {
    ft::TFileCopy copier(link);
    const TerminalProgress progress;
    const ft::CopySummary summary = copier.run(plan, [&](const ft::CopyProgress& p) { progress(p); });
    progress.end();
    std::printf("%d file(s) copied, %d failed, %s bytes\n", summary.copied, summary.failed,
                ft::groupedSize(summary.bytes).c_str());
    return report(summary.problems);
}

int copyCommand(ft::LanFileLink& link, const FilesArguments& a) {
    const std::vector<std::string> sources(a.operands.begin(), a.operands.end() - 1);
    const std::string destination = a.operands.back();
    if (a.verb == "put") {
        if (a.recursive) return copy(link, ft::planUploadDirectory(sources.front(), destination, true));
        return copy(link, ft::planUploadFiles({sources.begin(), sources.end()}, destination));
    }
    if (!a.recursive) return copy(link, ft::planFetchPaths(sources, destination));
    const auto listing = link.listFiles(sources.front(), true);
    if (!listing) return report({"No file list from the radiometer for " + sources.front()});
    return copy(link, ft::planFetchListing(*listing, sources.front(), destination));
}

ft::RemoteRights rightsOf(EthernetCom& com, ft::LanFileLink& link, const FilesArguments& a) {
    ft::RemoteRights rights;
    rights.home = link.homeDirectory().value_or(std::string());
    rights.clientBlocked = com.clientBlocked();
    if (a.adminGiven && link.run(GET_PW_STATUS, [](CommandArguments&) {})) {
        const StoredChecksums stored{com.userPasswordChecksum(), com.snapshot().adminChecksum};
        rights.authorised = passwordAccepted(PasswordLevel::Administrator, utf8ToCp1252(a.adminPassword), stored);
    }
    return rights;
}

int runVerb(EthernetCom& com, ft::LanFileLink& link, const FilesArguments& a) {
    const auto& o = a.operands;
    if (a.verb == "ls") {
        const auto view = link.changeDirectory(o[0]);
        if (!view) return report({"No directory view from the radiometer for " + o[0]});
        std::printf("%s\n", view->currentPath.c_str());
        for (const auto& line : ft::directoryListing(*view)) std::printf("%s\n", line.c_str());
        std::printf("Number of files: %s\n", ft::fileLines(*view, "*.*").countText.c_str());
        return 0;
    }
    if (a.verb == "get" || a.verb == "put") return copyCommand(link, a);
    if (a.verb == "rm") return report(ft::removeRemoteFiles(link, o, rightsOf(com, link, a)));
    if (a.verb == "mv") return report(ft::renameRemote(link, o[0], o[1], rightsOf(com, link, a)));
    if (a.verb == "mkdir") return report(ft::addRemoteDirectory(link, o[0], o[1]));
    return report(ft::removeRemoteDirectory(link, o[0]));
}

int runFiles(const CommandContext& context) {
    FilesArguments a;
    RadiometerTarget target;
    if (!parse(context.args, a) || !parseRadiometerTarget(a.radiometer, target)) {
        std::fprintf(stderr, "usage: kalto-tool %s\n", kUsage);
        return 2;
    }
    Files files(context.workdir + "LOG/");
    EthernetCom com;
    com.setRadiometerAddress(target.address, target.port);
    com.setUserPasswordChecksum(a.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(a.password)));
    ft::LanFileLink link(com, files);
    com.Start_LAN_Client();
    const int status = runVerb(com, link, a);
    com.Stop_LAN_Client();
    return status;
}

} // namespace

KALTO_TOOL_COMMAND(files, "files", kUsage, runFiles);

} // namespace kalto::tool
