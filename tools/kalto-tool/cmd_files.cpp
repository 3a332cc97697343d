// kalto-tool files: the file transfer window's operations from the command line: list a
// radiometer directory, fetch and send files and trees, delete, rename and create. Remote
// paths are written as the radiometer writes them ("C:\KALTO_R\DATA").
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include <CLI/CLI.hpp>
#include "command.h"
#include "progress_line.h"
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

struct FilesArguments {
    RadiometerTarget radiometer;
    std::string password;
    std::string adminPassword;
    // This tells a given but empty --admin-password apart from none at all. It is set by the
    // option's each callback.
    bool adminGiven = false;
    std::string verb;
    bool recursive = false;
    std::vector<std::string> operands;
};

// Files, bytes and rate on the progress line, rewritten as the copy goes.
class CopyProgress {
public:
    // The start time is taken at construction, which is just before copier.run, so the rate covers
    // only the copy.
    CopyProgress() : start_(std::chrono::steady_clock::now()) {}
    void operator()(const ft::CopyProgress& p) {
        if (!line_.shown()) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The rate is in millions of bytes per second; 50,000,000 bytes after 10 s gives 5.0 MB/s.
        // A zero elapsed time gives 0 instead of a division by zero.
        const double rate = seconds > 0 ? static_cast<double>(p.bytes) / 1e6 / seconds : 0;
        // snprintf cuts the text at 159 characters, so very large counts cannot overrun the
        // buffer.
        char text[160];
        std::snprintf(text, sizeof text, "%d / %d files, %s bytes, %.1f MB/s", p.fileNumber, p.fileCount,
                      ft::groupedSize(p.bytes).c_str(), rate);
        line_.show(text);
    }

private:
    ProgressLine line_;
    std::chrono::steady_clock::time_point start_;
};

int report(const std::vector<std::string>& problems) {
    for (const auto& p : problems) std::fprintf(stderr, "kalto-tool files: %s\n", p.c_str());
    // Exit status is 0 when there were no problems and 1 otherwise; every problem is printed
    // first.
    return problems.empty() ? 0 : 1;
}

int copy(ft::LanFileLink& link, const ft::CopyPlan& plan) {
    ft::TFileCopy copier(link);
    ft::CopySummary summary;
    {
        CopyProgress progress;
        summary = copier.run(plan, [&](const ft::CopyProgress& p) { progress(p); });
    }
    std::printf("%d file(s) copied, %d failed, %s bytes\n", summary.copied, summary.failed,
                ft::groupedSize(summary.bytes).c_str());
    return report(summary.problems);
}

int copyCommand(ft::LanFileLink& link, const FilesArguments& a) {
    // The last operand is the destination and all before it are sources; checkOperands has ensured
    // at least two. Worked example: get A B C LOCAL gives sources {A, B, C} and destination LOCAL.
    const std::vector<std::string> sources(a.operands.begin(), a.operands.end() - 1);
    const std::string destination = a.operands.back();
    if (a.verb == "put") {
        // With -r, checkOperands allowed exactly one source, so front() is that source.
        if (a.recursive) return copy(link, ft::planUploadDirectory(sources.front(), destination, true));
        return copy(link, ft::planUploadFiles({sources.begin(), sources.end()}, destination));
    }
    if (!a.recursive) return copy(link, ft::planFetchPaths(sources, destination));
    // A recursive fetch first lists the remote tree (true asks for the tree) and plans the copy
    // from that listing. Without a listing, nothing is copied.
    const auto listing = link.listFiles(sources.front(), true);
    if (!listing) return report({"No file list from the radiometer for " + sources.front()});
    return copy(link, ft::planFetchListing(*listing, sources.front(), destination));
}

// The home directory is empty when the radiometer does not report one. authorised is set only when
// --admin-password was given and GET_PW_STATUS ran, by checking the password against the stored
// checksums.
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
        // ls changes to the remote directory and prints its path, its listing lines and the file
        // count for "*.*".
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
    // Every verb not matched above is rmdir, since a->verb is only ever set from a name in kVerbs.
    return report(ft::removeRemoteDirectory(link, o[0]));
}

int runFiles(const CommandContext& context, const FilesArguments& a) {
    // This command uses its own Files object logging below the working directory, not the shared
    // files().
    Files files(context.workdir + "LOG/");
    EthernetCom com;
    com.setRadiometerAddress(a.radiometer.address, a.radiometer.port);
    // A checksum of 0 stands for "no user password given".
    com.setUserPasswordChecksum(a.password.empty() ? 0 : networkPasswordChecksum(utf8ToCp1252(a.password)));
    ft::LanFileLink link(com, files);
    // The client is started before the verb runs and stopped after it, whatever status the verb
    // returns.
    com.Start_LAN_Client();
    const int status = runVerb(com, link, a);
    com.Stop_LAN_Client();
    return status;
}

// The operations: their operands and whether they copy trees. Checked once parsed, as
// the count of a copy's operands depends on -r.
struct Verb {
    const char* name;
    const char* summary;
    const char* operands;
    // For copying verbs count is not read; the operand rule depends on -r alone.
    bool copies; // takes -r; without it SOURCE... DESTINATION, with it exactly SOURCE DESTINATION
    // For example, 2 for mv and mkdir, 1 for ls and rmdir.
    int count;   // operands of the others; -1: one or more
};

constexpr Verb kVerbs[] = {
    {"ls", "List a radiometer directory", "REMOTE_DIR", false, 1},
    {"get", "Fetch files (or with -r a tree) into a local directory", "REMOTE... LOCAL_DIR", true, 0},
    {"put", "Send files (or with -r a tree) into a radiometer directory", "LOCAL... REMOTE_DIR", true, 0},
    {"rm", "Delete radiometer files", "REMOTE...", false, -1},
    {"mv", "Rename a radiometer file or directory", "OLD NEW", false, 2},
    {"mkdir", "Create a directory NAME in PARENT", "PARENT NAME", false, 2},
    {"rmdir", "Delete a radiometer directory", "REMOTE_DIR", false, 1},
};

void checkOperands(const Verb& verb, const FilesArguments& a) {
    const int n = static_cast<int>(a.operands.size());
    // Worked examples: "get -r A B" has n=2 and fits. "get A B C" has n=3 and fits without -r.
    // "rm" with nothing does not fit (n=0), and "mv A B C" does not fit (count 2).
    const bool fits = verb.copies ? (a.recursive ? n == 2 : n >= 2) : (verb.count < 0 ? n >= 1 : n == verb.count);
    // The "-r: one source" hint is added whenever -r was given.
    if (!fits) usageError(std::string(verb.name) + " wants " + verb.operands + (a.recursive ? " (-r: one source)" : ""));
}

CommandWork declareFiles(CLI::App& command) {
    auto a = std::make_shared<FilesArguments>();
    addRadiometerOption(command, a->radiometer)->required();
    addPasswordOption(command, a->password);
    command.add_option("--admin-password", a->adminPassword, "Administrator password, for the home directory")
        ->type_name("TEXT")
        ->each([a](const std::string&) { a->adminGiven = true; });
    // Exactly one verb must be named, so the one a->operands vector and the single verb field are
    // filled by one subcommand only.
    command.require_subcommand(1);
    for (const Verb& verb : kVerbs) {
        CLI::App* sub = command.add_subcommand(verb.name, verb.summary)->group("Commands");
        // All subcommands bind the same operands vector; the required() means every verb takes at
        // least one operand.
        sub->add_option("OPERANDS", a->operands, "Radiometer paths are written as it writes them (C:\\KALTO_R\\DATA)")
            ->type_name(verb.operands)
            ->required();
        if (verb.copies) sub->add_flag("-r", a->recursive, "Copy a directory tree");
        // The check runs after the subcommand is fully parsed, when -r is known. verb is captured
        // by reference, which stays valid because kVerbs is a namespace-scope array.
        sub->parse_complete_callback([a, &verb] {
            a->verb = verb.name;
            checkOperands(verb, *a);
        });
    }
    return [a](const CommandContext& context) { return runFiles(context, *a); };
}

} // namespace

KALTO_TOOL_COMMAND(files, "files", "The file transfer window's operations on the radiometer's files", declareFiles);

} // namespace kalto::tool
