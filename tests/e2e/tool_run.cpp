/*
 * Runs kalto-tool in a forked child, either with standard input on /dev/null and output and error
 * in two files of the work directory, or on a pseudo-terminal that receives both streams. Both
 * paths exec the tool through execTool and collect its status with exitStatus after reading what
 * it wrote.
 */
#include "tool_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace kalto::test {

namespace {

[[noreturn]] void execTool(const std::string& workdir, const std::vector<std::string>& args) {
    std::vector<std::string> all{KALTO_TOOL_BINARY, "--workdir", workdir};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The tool starts inside workdir; a failed chdir or exec ends the child with status 127.
    if (::chdir(workdir.c_str()) == 0) ::execv(argv[0], argv.data());
    ::_exit(127);
}

int exitStatus(pid_t pid) {
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ToolOutcome runTool(const std::string& workdir, const std::vector<std::string>& args) {
    // Hidden files in workdir, truncated on each run and read back only after the child has
    // exited.
    const std::string outPath = workdir + "/.tool.out", errPath = workdir + "/.tool.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        execTool(workdir, args);
    }
    ToolOutcome outcome;
    outcome.status = exitStatus(pid);
    outcome.out = readAll(outPath);
    outcome.err = readAll(errPath);
    return outcome;
}

ToolOutcome runToolOnTerminal(const std::string& workdir, const std::vector<std::string>& args) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) execTool(workdir, args);
    ToolOutcome outcome;
    // If forkpty fails, the outcome keeps status -1 and no output.
    if (pid < 0) return outcome;
    // The terminal reads end in EIO once the program has closed its side.
    char buffer[4096];
    // Reading until the end keeps the pseudo-terminal drained; the child is reaped only after the
    // reads stop.
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        outcome.out.append(buffer, static_cast<size_t>(n));
    }
    ::close(master);
    outcome.status = exitStatus(pid);
    return outcome;
}

} // namespace kalto::test
